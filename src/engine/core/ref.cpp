#include "engine/core/ref.h"

#include "engine/core/type.h"

#include <fmt/format.h>

namespace Zendra {

Object::~Object() {
    if (!_weakLink)
        return;
    _weakLink->target = nullptr;
    if (--_weakLink->_count == 0)
        delete _weakLink;
}

const Type& Object::GetType() const {
    return Type::Of(typeid(*this));
}

std::string Object::ToString() const {
    return GetType().Name();
}

void AnyRef::Delete(Object* object) noexcept {
    // A destructor may take a passing reference to its own object, but no weak link may lead to it any more.
    object->_count.store(1, std::memory_order_relaxed);
    if (object->_weakLink)
        object->_weakLink->target = nullptr;
    delete object;
}

void AnyRef::ThrowInvalidCast(const std::type_info& to) const {
    throw InvalidCastError(fmt::format("Cannot cast {} to {}.", _object->GetType().Name(), Type::Of(to).Name()));
}

AnyWeak::AnyWeak(Object* object) {
    if (!object)
        return;
    if (!object->_weakLink)
        object->_weakLink = new WeakLink(object);
    _link = object->_weakLink;
}

} // namespace Zendra
