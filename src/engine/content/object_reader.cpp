/*
 * Turns the JSON objects of a scene or a template into dormant game objects. The first pass walks
 * the tree, makes each object with its settings and components, and queues the component fields;
 * the second reads those fields once every object exists. Roots and the current place are kept in
 * the ContentReader, which both passes share. If either pass throws, whatever was made so far is
 * destroyed.
 */
#include "engine/content/content_reader.h"

#include "engine/scene/cloning.h"
#include "engine/scene/layer_mask.h"

#include <fmt/format.h>

namespace Zendra {

/// Reads the objects of a scene or a template in two passes: all are made before any field is read, so that a field
/// may refer to an object further on in the file.
class ObjectReader {
public:
    explicit ObjectReader(ContentReader& reader) : _reader(reader) {}

    std::vector<Ref<GameObject>> Read(const std::function<void()>& makeRoots) {
        try {
            makeRoots();
            for (const Unread& unread : _unread) {
                // Each entry carries its full place from the first pass, so what is left in _place
                // has to go before that place is entered.
                _reader._place.clear();
                _reader.Enter(unread.place, [&] { _reader.ReadMembers(unread.component, unread.fields); });
            }
        } catch (...) {
            // _made holds children as well as roots, each listed right after its creation, so a
            // failure halfway through a tree leaves nothing behind.
            for (const Ref<GameObject>& object : _made)
                DestroyImmediate(object);
            throw;
        }
        return _reader._roots;
    }

    void MakeRoot(const JsonNode& json) { _reader._roots.push_back(Make(json, nullptr)); }

private:
    /// Templates that copy each other many times over could otherwise fill all memory.
    static constexpr size_t maxObjects = 100'000;

    struct Unread {
        Ref<Component> component;
        JsonNode fields;
        std::string place;
    };

    Ref<GameObject> Make(const JsonNode& json, const Ref<Transform>& parent) {
        _reader.RequireKeys(json, {"name", "copyOf", "active", "layer", "tag", "position", "rotation", "scale",
                                   "components", "children"});
        const auto model = _reader.Read(json, "copyOf", Ref<GameObject>());
        // A copy counts with its whole hierarchy, and the limit is tested before cloning. With a
        // template of 1,000 objects, the 100th copy reaches 100,000 and passes; the 101st fails
        // before it takes any memory.
        _objectCount += model ? model->Hierarchy().size() : 1;
        if (_objectCount > maxObjects)
            _reader.Fail(fmt::format("A file cannot make more than {} objects.", maxObjects));

        // The kind of transform is settled at creation, so the component list is scanned ahead for
        // it. A clone keeps the transform of its model.
        const Ref<GameObject> object =
            model ? CloneDormant(model) : GameObject::CreateDormant("GameObject", TransformType(json));
        _made.push_back(object);
        object->GetTransform()->SetParent(parent, false);
        ReadSettings(json, *object);
        MakeComponents(json, *object);
        _reader.At("children", [&] {
            _reader.ForEachElement(json.Find("children"),
                                   [&](const JsonNode& child) { Make(child, object->GetTransform()); });
        });
        return object;
    }

    // Gives the first listed type that is a Transform or derives from it, or null when there is
    // none.
    const Type* TransformType(const JsonNode& json) {
        const Type* found = nullptr;
        ForEachComponent(json, [&](const Type& type, const JsonNode&) {
            if (type.IsA<Transform>() && !found)
                found = &type;
        });
        return found;
    }

    void ReadSettings(const JsonNode& json, GameObject& object) {
        // The object's present value serves as the default, so a key that is absent leaves a copy
        // as its model was.
        object.SetName(_reader.Read(json, "name", object.Name()));
        object.SetActive(_reader.Read(json, "active", object.ActiveSelf()));
        object.SetTag(_reader.Read(json, "tag", object.Tag()));
        // A layer may be given by name or by number.
        if (const JsonNode layer = json.Find("layer"); !layer.IsAbsent()) {
            _reader.At("layer", [&] {
                object.SetLayer(layer.IsString() ? LayerMask::RequireLayer(layer.AsText())
                                                 : _reader.Read(layer, TypeOf<int>()).As<int>());
            });
        }
        Transform& pose = *object.GetTransform();
        if (json.Has("position"))
            pose.SetLocalPosition(_reader.Read(json, "position", Vector3()));
        pose.SetLocalRotation(_reader.Read(json, "rotation", pose.LocalRotation()));
        pose.SetLocalScale(_reader.Read(json, "scale", pose.LocalScale()));
    }

    void MakeComponents(const JsonNode& json, GameObject& object) {
        // An entry for a component that the object came with sets the fields of that one.
        std::vector<Ref<Component>> inherited = object.Components();
        ForEachComponent(json, [&](const Type& type, const JsonNode& fields) {
            // Only the exact type matches. A match is moved out, which leaves null in its slot, so
            // it is used once: if the object came with one such component and the file lists two,
            // the first entry sets that one and the second adds another.
            const auto found =
                std::ranges::find_if(inherited, [&](const auto& own) { return own && own->GetType() == type; });
            _unread.push_back(
                {found != inherited.end() ? std::move(*found) : object.AddComponent(type), fields, _reader._place});
        });
    }

    void ForEachComponent(const JsonNode& json, const std::function<void(const Type&, const JsonNode&)>& visit) {
        _reader.At("components", [&] {
            _reader.ForEachElement(json.Find("components"), [&](const JsonNode& fields) {
                visit(_reader.ReadType(fields, TypeOf<Component>()), fields);
            });
        });
    }

    ContentReader& _reader;
    std::vector<Ref<GameObject>> _made;
    std::vector<Unread> _unread;
    size_t _objectCount = 0;
};

std::vector<Ref<GameObject>> ContentReader::ReadScene(const JsonNode& objects) {
    ObjectReader reader(*this);
    return reader.Read([&] { ForEachElement(objects, [&](const JsonNode& object) { reader.MakeRoot(object); }); });
}

// MakeRoot adds one root or throws, so front() has an element. The flag is set first, so it holds
// during both passes.
Ref<GameObject> ContentReader::ReadTemplate(const JsonNode& object) {
    _isTemplate = true;
    ObjectReader reader(*this);
    return reader.Read([&] { reader.MakeRoot(object); }).front();
}

} // namespace Zendra
