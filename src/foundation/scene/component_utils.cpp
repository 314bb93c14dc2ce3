/*
 * Copies public member values between components through reflection, lists a player's clip states
 * and destroys the object that a component sits on. A static initializer registers the functions
 * under text names, with an extra one-argument form of the destroy call.
 */
#include "foundation/scene/component_utils.h"

#include "engine/animation/clip_player.h"
#include "foundation/reflection/reflection_utils.h"

namespace Quarnel::ComponentUtils {
namespace {

// A function pointer carries no default arguments, so the short form needs a lambda of its own.
const auto registered =
    StaticClass("Quarnel.ComponentUtils")
        .Method("GetStates", &GetStates)
        .Method("CopyComponentFrom", &CopyComponentFrom)
        .Method("DestroyGameObject", &DestroyGameObject)
        .Method("DestroyGameObject", +[](const Ref<Component>& component) { DestroyGameObject(component); });

} // namespace

std::vector<Ref<ClipState>> GetStates(const Ref<ClipPlayer>& animation) {
    return animation->States();
}

// Members are looked up on the type of `from` and then written to `to`, so `to` must have them as
// well.
void CopyComponentFrom(const Ref<Component>& to, const Ref<Component>& from, bool debug,
                       const std::vector<std::string>& ignore) {
    const Value target = to;
    const Value source = from;
    const Type& type = from->GetType();
    const auto copy = [&](const Member& member, std::string_view logFormat) {
        if (member.isStatic || !member.CanWrite() || std::ranges::find(ignore, member.name) != ignore.end())
            return;
        // Logged before the write, while the target still holds its old value.
        if (debug)
            Log::Info(Format(logFormat, member.name, member.Get(target), member.Get(source)));
        member.Set(target, member.Get(source));
    };

    for (const Member* field : ReflectionUtils::GetPublicMembers(type, Member::Kind::Field))
        copy(*field, "Change field {0} value from {1} to {2}");
    for (const Member* property : ReflectionUtils::GetPublicMembers(type, Member::Kind::Property)) {
        // These two names are skipped for properties only; a field called "name" is still copied.
        if (property->name != "name" && property->name != "tag")
            copy(*property, "Change property {0} value from {1} to {2}");
    }
}

void DestroyGameObject(const Ref<Component>& component, bool detach) {
    const Ref<GameObject> object = component->GetGameObject();
    if (detach)
        object->GetTransform()->SetParent(nullptr);
    Destroy(object);
}

} // namespace Quarnel::ComponentUtils
