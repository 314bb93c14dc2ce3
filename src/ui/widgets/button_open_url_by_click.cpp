/*
 * Opens an address when the button on the same object, which must have one, is clicked; `_url` is
 * read at the click, not when Awake adds the handler.
 */
#include "engine/input/open_url.h"
#include "engine/ui/button.h"
#include "foundation/prelude.h"

namespace Ostwick::UI {
namespace {

class ButtonOpenUrlByClick final : public Scriptlet {
    static const Registration registered;

    void Awake() override {
        GetComponent<Button>()->onClick += {this, [this] { OpenUrl(_url); }};
    }

    std::string _url;
};

const Registration ButtonOpenUrlByClick::registered =
    Class<ButtonOpenUrlByClick>("Ostwick.UI.ButtonOpenUrlByClick").Field("_url", &ButtonOpenUrlByClick::_url);

} // namespace
} // namespace Ostwick::UI
