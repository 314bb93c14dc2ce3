#include "shell/app/message_center.h"

#include <map>

namespace Quarnel::Messages::MessageCenter {
namespace {

PerBoot<std::map<std::string, std::map<std::type_index, std::any>, std::less<>>> listeners;

const StartupHook reset(StartupPhase::BeforeSplashScreen, &Initialize);

// The rest is templates over the message's type.
const auto registered = StaticClass("Quarnel.Messages.MessageCenter").Method("Initialize", &Initialize);

} // namespace

void Initialize() {
    listeners->clear();
}

std::any& Detail::Slot(std::string_view name, std::type_index type) {
    return (*listeners)[std::string(name)][type];
}

std::any* Detail::FindSlot(std::string_view name, std::type_index type) {
    const auto ofName = listeners->find(name);
    if (ofName == listeners->end())
        return nullptr;
    const auto slot = ofName->second.find(type);
    return slot == ofName->second.end() ? nullptr : &slot->second;
}

} // namespace Quarnel::Messages::MessageCenter
