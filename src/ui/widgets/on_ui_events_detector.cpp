/*
 * Registers the detector's three callbacks under their own names; the forwarding of presses is
 * inline in the class.
 */
#include "ui/widgets/on_ui_events_detector.h"

namespace Ostwick::UI {
namespace {

const auto registered = Class<OnUIEventsDetector>("Ostwick.UI.OnUIEventsDetector")
                            .State("OnPointerDownEvent", &OnUIEventsDetector::OnPointerDownEvent)
                            .State("OnPointerUpEvent", &OnUIEventsDetector::OnPointerUpEvent)
                            .State("OnPointerClickEvent", &OnUIEventsDetector::OnPointerClickEvent);

} // namespace
} // namespace Ostwick::UI
