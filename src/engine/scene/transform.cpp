/*
 * Keeps local poses and parent links, and works out world values from them only when asked. A
 * setter stores a local value and calls Invalidate, which marks the transform and those below as
 * stale. Readers of world values pass through Refresh, which brings the parent up to date before
 * combining the two. World setters convert through the parent and end in the local setters.
 * SetParent checks first, then relinks, restores the pose, and notifies components once the
 * hierarchy is whole again.
 */
#include "engine/scene/transform.h"

#include "engine/core/log.h"
#include "engine/scene/scene.h"

#include <algorithm>

#include <fmt/format.h>

namespace Zendra {
namespace {

/// Division in which a zero scale gives zero.
Vector3 Unscale(Vector3 vector, Vector3 scale) {
    // Sizes below 1e-20 count as zero too. A plain division by zero would give a value that
    // Accepts refuses.
    const auto divide = [](float a, float b) { return std::abs(b) < 1e-20f ? 0 : a / b; };
    return {divide(vector.x, scale.x), divide(vector.y, scale.y), divide(vector.z, scale.z)};
}

/// A pose that is not finite is refused with a logged error, and the caller goes on.
template <class T>
bool Accepts(Transform& transform, const T& value, std::string_view what) {
    transform.RequireAlive();
    if (!value.IsFinite())
        Log::Error(fmt::format("The {} of \"{}\" cannot be {}.", what, transform.Name(), value.ToString()), &transform);
    return value.IsFinite();
}

// Shifts the items between the old and the new place by one. In [a, b, c, d], moving a to 2 gives
// [b, c, a, d], and moving d to 1 gives [a, d, b, c]. The list must not be empty, since the last
// place is taken as end() - 1.
template <class Item>
bool MoveTo(std::vector<Ref<Item>>& items, const Ref<Item>& item, int index) {
    const auto from = std::ranges::find(items, item);
    const auto to = index < 0 || index >= std::ssize(items) ? items.end() - 1 : items.begin() + index;
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else if (from != items.end())
        std::rotate(to, from, from + 1);
    return from != to;
}

/// From the back: what was added last usually leaves first.
template <class Item>
void EraseOne(std::vector<Ref<Item>>& items, const Ref<Item>& item) {
    // base() of a reverse iterator points one past its element, hence the extra step first.
    if (const auto found = std::find(items.rbegin(), items.rend(), item); found != items.rend())
        items.erase(std::next(found).base());
}

} // namespace

// A member pointer carries no default argument, so the one-argument SetParent and the parent
// property use MoveUnder, which keeps the world pose.
const Registration Transform::registered =
    Class<Transform>("Zendra.Transform")
        .Property("position", &Transform::Position, &Transform::SetPosition)
        .Property("rotation", &Transform::Rotation, &Transform::SetRotation)
        .Property("eulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles)
        .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale)
        .Property("right", &Transform::Right)
        .Property("up", &Transform::Up)
        .Property("forward", &Transform::Forward)
        .Property("parent", &Transform::Parent, &Transform::MoveUnder)
        .Property("childCount", &Transform::ChildCount)
        .Method("SetParent", &Transform::MoveUnder)
        .Method("SetParent", &Transform::SetParent)
        .Method("GetChild", &Transform::GetChild)
        .Method("Find", &Transform::Find)
        .Method("Rotate", &Transform::Rotate)
        .Method("GetSiblingIndex", &Transform::SiblingIndex)
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex);

Vector3 Transform::LocalPosition() const {
    RequireAlive();
    return _localPosition;
}

void Transform::StoreLocalPosition(Vector3 position) {
    if (Accepts(*this, position, "position") && std::exchange(_localPosition, position) != position)
        Invalidate();
}

void Transform::SetLocalPosition(Vector3 position) {
    StoreLocalPosition(position);
    OnPositionSet();
}

Quaternion Transform::LocalRotation() const {
    RequireAlive();
    return _localRotation;
}

void Transform::SetLocalRotation(Quaternion rotation) {
    if (!Accepts(*this, rotation, "rotation") || rotation == _localRotation)
        return;
    // A rotation that is already of unit length stays exact.
    const bool isUnit = std::abs(Quaternion::Dot(rotation, rotation) - 1) < 1e-6f;
    _localRotation = isUnit ? rotation : rotation.Normalized();
    Invalidate();
}

Vector3 Transform::LocalScale() const {
    RequireAlive();
    return _localScale;
}

void Transform::SetLocalScale(Vector3 scale) {
    if (Accepts(*this, scale, "scale") && std::exchange(_localScale, scale) != scale)
        Invalidate();
}

Vector3 Transform::Position() const {
    return Vector3(LocalToWorld().columns[3]);
}

void Transform::SetPosition(Vector3 position) {
    // An unrotated parent at x = 10 with scale 2 turns world x = 14 into (14 - 10) / 2 = 2.
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    Refresh();
    return _rotation;
}

void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(_parent ? _parent->Rotation().Inverse() * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::WorldScale() const {
    const auto& axes = LocalToWorld().columns;
    if (!_parent)
        return _localScale;
    // Each matrix column is an axis times its scale. The dot product with the unit axis keeps the
    // sign, which a length would lose.
    return {Vector3::Dot(Vector3(axes[0]), Right()), Vector3::Dot(Vector3(axes[1]), Up()),
            Vector3::Dot(Vector3(axes[2]), Forward())};
}

const Matrix4& Transform::LocalToWorld() const {
    Refresh();
    return _localToWorld;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    RequireAlive();
    // Undoes the outermost ancestor first, then rotation and scale at each level. This still gives
    // an answer under a zero scale, where the combined matrix has no inverse.
    return Unscale(_localRotation.Inverse() * (_parent ? _parent->InverseTransformVector(world) : world), _localScale);
}

void Transform::LookAt(Vector3 point, Vector3 up) {
    if (const Vector3 direction = (point - Position()).Normalized(); direction != Vector3::Zero)
        SetRotation(Quaternion::LookRotation(direction, up));
}

uint32_t Transform::Revision() const {
    // Several changes between two calls add only one. The count can wrap round, so compare for
    // difference, not for order.
    Refresh();
    return _revision;
}

void Transform::Invalidate() {
    // What is below a stale transform is stale already, so the walk can stop here. Refresh upholds
    // this by refreshing the ancestors as well.
    if (std::exchange(_stale, true))
        return;
    for (const Ref<Transform>& child : _children)
        child->Invalidate();
}

void Transform::Refresh() const {
    RequireAlive();
    if (!std::exchange(_stale, false))
        return;
    ++_revision;
    _localToWorld = Matrix4::TRS(_localPosition, _localRotation, _localScale);
    _rotation = _localRotation;
    if (_parent) {
        // LocalToWorld refreshes the parent, so it must come before the direct read of the
        // parent's _rotation.
        _localToWorld = _parent->LocalToWorld() * _localToWorld;
        _rotation = _parent->_rotation * _rotation;
    }
}

const Ref<Transform>& Transform::Parent() const {
    RequireAlive();
    return _parent;
}

void Transform::SetParent(Ref<Transform> parent, bool keepWorldPose) {
    const Ref<GameObject> object = GetGameObject();
    if (parent.IsAssigned())
        parent->RequireAlive();
    if (parent == _parent || object->_destroying)
        return;
    // This can throw, so it comes before anything is changed.
    if (parent)
        RequireRoomUnder(*parent);

    // Read before relinking; afterwards these would be computed from the new parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = WorldScale();
    const Ref<Transform> oldParent = _parent;

    // Has to precede SetScene: for a root, Unlink searches the roots of the scene that the object
    // is still in.
    Unlink();
    _parent = parent;
    if (parent) {
        parent->_children.emplace_back(this);
        object->SetScene(parent->_gameObject->_scene);
    } else {
        object->_scene->_roots.push_back(object);
    }
    Invalidate();

    if (keepWorldPose) {
        // The rotation goes before the scale, because WorldScale measures along the new axes. With
        // the local scale at one it shows what the parent contributes: a world scale of 6 under a
        // parent of 2 gives 6 / 2 = 3. StoreLocalPosition leaves the report of the move to
        // OnReparented.
        StoreLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
        SetRotation(rotation);
        SetLocalScale(Vector3::One);
        SetLocalScale(Unscale(scale, WorldScale()));
    }
    OnReparented(keepWorldPose);

    // Those that wake now have known no other parent.
    const bool wasActive = object->_activeInHierarchy;
    object->RefreshActivity();
    if (wasActive)
        NotifyParentChanged();
    if (oldParent)
        oldParent->NotifyChildrenChanged();
    if (parent)
        parent->NotifyChildrenChanged();
}

int Transform::Height() const {
    int below = 0;
    for (const Ref<Transform>& child : _children)
        below = std::max(below, child->Height());
    return below + 1;
}

void Transform::RequireRoomUnder(const Transform& parent) const {
    // Adds one to this subtree's height for the new parent and each of its ancestors: a height of
    // 3 under a parent on level 510 makes 513 and is refused, while level 509 just fits. The same
    // walk detects a cycle.
    int depth = Height();
    for (const Transform* above = &parent; above; above = above->_parent.Get(), ++depth) {
        if (above == this)
            throw InvalidOperationError(fmt::format("\"{}\" cannot become a child of itself.", Name()));
    }
    if (depth > MaxDepth)
        throw StackOverflowError(fmt::format("A hierarchy cannot be deeper than {} objects.", MaxDepth));
}

void Transform::Unlink() {
    ++hierarchyRevision;
    if (const Ref<Transform> parent = std::exchange(_parent, nullptr))
        EraseOne(parent->_children, Ref(this));
    else
        EraseOne(_gameObject->_scene->_roots, _gameObject);
}

void Transform::NotifyChildrenChanged() const {
    if (IsDestroyed() || !_gameObject->_activeInHierarchy)
        return;
    // Handlers may add or remove components, so the loop runs over a copy.
    for (const Ref<Component>& component : std::vector(_gameObject->_components)) {
        if (component->ReceivesMessages())
            component->Call(&Component::OnTransformChildrenChanged);
    }
}

void Transform::NotifyParentChanged() const {
    if (IsDestroyed())
        return;
    for (const Ref<Component>& component : GetComponentsInChildren<Component>()) {
        if (component->ReceivesMessages())
            component->Call(&Component::OnTransformParentChanged);
    }
}

Ref<Transform> Transform::Root() const {
    return Parent() ? _parent->Root() : GetTransform();
}

bool Transform::IsChildOf(const Ref<Transform>& ancestor) const {
    return ancestor == this || (Parent() && _parent->IsChildOf(ancestor));
}

const std::vector<Ref<Transform>>& Transform::Children() const {
    RequireAlive();
    return _children;
}

Ref<Transform> Transform::Find(std::string_view path) const {
    if (path.empty())
        return GetTransform();
    const size_t slash = path.find('/');
    for (const Ref<Transform>& child : Children()) {
        if (child->Name() != path.substr(0, slash))
            continue;
        // A failed branch goes on to the next sibling of the same name. A trailing slash passes
        // down the empty path, so "a/" finds a itself.
        if (Ref<Transform> found = slash == std::string_view::npos ? child : child->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (Parent())
        return static_cast<int>(std::ranges::find(_parent->_children, GetTransform()) - _parent->_children.begin());
    const auto& roots = _gameObject->_scene->_roots;
    return static_cast<int>(std::ranges::find(roots, _gameObject) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    // Roots have no parent to notify. For a child, the temporary Ref stays on this parent even if
    // a handler re-parents the transform.
    if (!Parent())
        MoveTo(_gameObject->_scene->_roots, _gameObject, index);
    else if (MoveTo(_parent->_children, Ref(this), index))
        Ref(_parent)->NotifyChildrenChanged();
}

} // namespace Zendra
