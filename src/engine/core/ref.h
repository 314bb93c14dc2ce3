#pragma once

#include "engine/core/errors.h"

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace Zendra {

class Type;
template <class T>
class Ref;

/// Root of everything that is shared by reference. Make one with `New`; list it (or its heir) as the first base.
/// Interfaces are plain abstract classes beside it. Counting is thread-safe; `Weak` is for the main thread.
class Object {
public:
    Object() = default;
    Object(const Object&) noexcept {}
    Object& operator=(const Object&) noexcept { return *this; } // NOLINT(bugprone-unhandled-self-assignment)
    virtual ~Object();

    virtual const Type& GetType() const;
    virtual std::string ToString() const;
    /// Identity, unless the class compares by value.
    virtual bool Equals(const Object& other) const { return this == &other; }

    /// A destroyed object keeps its memory and identity while held, but references to it test false.
    bool IsDestroyed() const { return _destroyed; }

protected:
    void MarkDestroyed() { _destroyed = true; }

private:
    friend class AnyRef;
    friend class AnyWeak;

    // Starts at one, which `New` adopts, so a constructor may already hand out references.
    mutable std::atomic<uint32_t> _count = 1;
    bool _destroyed = false;
    struct WeakLink* _weakLink = nullptr;
};

/// What every `Ref<T>` is. It needs nothing of T, so a `Ref` to a class that is only declared can be a field.
class AnyRef {
public:
    /// Neither absent nor destroyed.
    explicit operator bool() const { return _object && !_object->_destroyed; }
    /// Not absent; the object may be destroyed.
    bool IsAssigned() const { return _object; }
    Object* Identity() const { return _object; }

    /// The same object as a T, or absent when it is none.
    template <class T>
    Ref<T> As() const {
        return Ref<T>(dynamic_cast<T*>(_object) ? _object : nullptr, Retain{});
    }
    template <class T>
    bool Is() const {
        return dynamic_cast<T*>(_object);
    }
    /// As `As`, but an object of another class is an InvalidCastError.
    template <class T>
    Ref<T> Cast() const {
        if (_object && !Is<T>())
            ThrowInvalidCast(typeid(T));
        return Ref<T>(_object, Retain{});
    }

    friend bool operator==(const AnyRef& a, const AnyRef& b) { return a._object == b._object; }
    /// Absent or destroyed.
    friend bool operator==(const AnyRef& a, std::nullptr_t) { return !a; }
    friend bool operator<(const AnyRef& a, const AnyRef& b) { return std::less<>()(a._object, b._object); }

protected:
    struct Retain {};
    struct Adopt {};

    constexpr AnyRef() = default;
    AnyRef(Object* object, Adopt) noexcept : _object(object) {}
    AnyRef(Object* object, Retain) noexcept : _object(object) {
        if (object)
            object->_count.fetch_add(1, std::memory_order_relaxed);
    }
    AnyRef(const AnyRef& other) noexcept : AnyRef(other._object, Retain{}) {}
    AnyRef(AnyRef&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    AnyRef& operator=(const AnyRef& other) noexcept { // NOLINT(bugprone-unhandled-self-assignment)
        return *this = AnyRef(other);
    }
    AnyRef& operator=(AnyRef&& other) noexcept {
        // The old object goes last: its destructor may reach this reference.
        const AnyRef old(std::exchange(_object, std::exchange(other._object, nullptr)), Adopt{});
        return *this;
    }
    ~AnyRef() {
        if (_object && _object->_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            Delete(_object);
    }

    Object* _object = nullptr;

private:
    static void Delete(Object* object) noexcept;
    [[noreturn]] void ThrowInvalidCast(const std::type_info& to) const;
};

/// A counted, checked handle to an `Object` or to an interface of one: absent, destroyed or alive.
template <class T>
class Ref : public AnyRef {
public:
    using Target = T;

    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* object) : AnyRef(ObjectOf(object), Retain{}) {}
    template <class U>
        requires std::convertible_to<U*, T*> || std::same_as<T, Object>
    Ref(const Ref<U>& other) noexcept : AnyRef(other) {}
    template <class U>
        requires std::convertible_to<U*, T*> || std::same_as<T, Object>
    Ref(Ref<U>&& other) noexcept : AnyRef(std::move(other)) {}

    /// Null when absent.
    T* Get() const {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(_object);
        else
            return dynamic_cast<T*>(_object);
    }
    /// A NullReferenceError when absent.
    T* operator->() const {
        if (!_object) [[unlikely]]
            ThrowNullReference();
        return Get();
    }
    T& operator*() const { return *operator->(); }

    template <class U>
    friend bool operator==(const Ref& a, const U* b) {
        return a.Identity() == ObjectOf(const_cast<U*>(b));
    }

private:
    friend class AnyRef;
    template <class U, class... Args>
    friend Ref<U> New(Args&&...);

    Ref(Object* object, Retain how) : AnyRef(object, how) {}
    Ref(Object* object, Adopt how) : AnyRef(object, how) {}

    template <class U>
    static Object* ObjectOf(U* object) {
        if constexpr (std::is_base_of_v<Object, U>)
            return object;
        else
            return dynamic_cast<Object*>(object);
    }
};

template <class T>
Ref(T*) -> Ref<T>;

template <class T, class... Args>
Ref<T> New(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...), typename Ref<T>::Adopt{});
}

/// Outlives its object to tell the weak references that it is gone.
struct WeakLink final : Object {
    explicit WeakLink(Object* object) : target(object) {}
    Object* target;
};

class AnyWeak {
protected:
    AnyWeak() = default;
    explicit AnyWeak(Object* object);

    Ref<Object> Target() const { return _link ? _link->target : nullptr; }

private:
    Ref<WeakLink> _link;
};

/// An upward link that keeps nothing alive.
template <class T>
class Weak : AnyWeak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Weak(const Ref<U>& object) : AnyWeak(object.Identity()) {}
    Weak(T* object) : Weak(Ref<T>(object)) {}

    /// Absent once the object's memory is gone.
    Ref<T> Lock() const { return Target().template As<T>(); }
    explicit operator bool() const { return static_cast<bool>(Target()); }
    Ref<T> operator->() const { return Lock(); }
};

} // namespace Zendra

template <class T>
struct std::hash<Zendra::Ref<T>> {
    size_t operator()(const Zendra::Ref<T>& ref) const noexcept { return std::hash<void*>()(ref.Identity()); }
};
