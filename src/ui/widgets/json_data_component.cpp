/*
 * Registers the JSON holder and implements its setter, which stores the value and then notifies
 * listeners.
 */
#include "ui/widgets/json_data_component.h"

namespace Karvo {
namespace {

const auto registered = Class<JsonDataComponent>("Karvo.JsonDataComponent")
                            .State("jsonNode", &JsonDataComponent::jsonNode)
                            .State("OnChangeData", &JsonDataComponent::OnChangeData)
                            .Property("data", &JsonDataComponent::Data)
                            .Method("SetData", &JsonDataComponent::SetData);

} // namespace

void JsonDataComponent::SetData(Value value) {
    jsonNode = JsonNode(value.AsObject<JsonData>());
    // Sends the virtual Data(), so a subclass can decide what listeners receive; the field is
    // stored first because the base version returns it.
    OnChangeData(Data());
}

} // namespace Karvo
