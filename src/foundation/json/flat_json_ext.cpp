/*
 * A JSON tree is walked along a textual key path to read, add or replace the value at its end.
 * Walk consumes the path from the front, keeps the node reached so far, and can create missing
 * objects and arrays on the way. The writers split off the last step with WalkToParent, walk to
 * the parent, and then store by key or by index. A failure during the walk is logged and gives an
 * absent node, except for excessive padding, which reaches the caller as an exception.
 */
#include "foundation/json/flat_json_ext.h"

#include "foundation/overload.h"

namespace Ostwick::Json::FlatJSONExt {
namespace {

// The furthest that an index may lie past the end of its array, 1,048,576 places. It bounds the
// nulls that one store can add.
constexpr int maxPadding = 1 << 20;
constexpr size_t npos = std::string_view::npos;
/// After a key, or alone, it stands for the array that the next index would select from.
constexpr std::string_view arrayMarker = "[]";

/// The one failure that a walk does not swallow.
class PaddingError final : public RangeError {
public:
    using RangeError::RangeError;
};

// Pads with nulls up to and including the index, then overwrites that slot. With 2 elements and
// the index 4, three nulls are added and the last of them is replaced. The distance is checked
// before anything is added, so a refused index leaves the array as it was.
bool StoreAt(const JsonNode& array, int index, const JsonNode& value) {
    if (int64_t{index} - array.Count() > maxPadding)
        throw PaddingError(fmt::format("The index {} lies too far past the end of its array.", index));
    while (array.Count() <= index)
        array.Add(JsonNode::Null());
    return array.Set(index, value);
}

// Each step shortens `_rest` and moves `_current`. The path "a.list[2].b" is taken as the key "a",
// the key "list" that expects an array, the index 2, and the key "b".
class Walk {
public:
    Walk(const JsonNode& root, std::string_view path, bool create) : _current(root), _rest(path), _create(create) {
        try {
            // A rest of "[]" ends the walk, because the node reached is already the array that the
            // marker stands for.
            while (!_rest.empty() && _rest != arrayMarker)
                Step();
        } catch (const PaddingError&) {
            throw;
        } catch (...) {
            Log::Info(fmt::format("Нет поля по пути keyPath = {}", _rest));
            Log::Info(DescribeError());
            // Drops the node reached so far, so that half a walk is not taken for a result.
            // Containers that were stored before the failure stay in the tree.
            _current = JsonNode();
        }
    }

    const JsonNode& Result() const { return _current; }
    /// False when a value was created where it could not be stored.
    bool IsInTree() const { return _inTree; }

private:
    void Step() {
        const size_t dot = _rest.find('.');
        const size_t bracket = _rest.find('[');
        // npos is the largest size_t, so a dot without any bracket passes this test too, and a
        // path with neither falls through to the next case.
        if (dot < bracket) {
            EnterKeyOrIndex(Take(dot, 1));
        } else if (bracket == npos) {
            EnterKeyOrIndex(_rest);
            _rest = {};
        } else if (bracket > 0 || _rest.starts_with(arrayMarker)) {
            // A marker at the front stands after the empty key.
            const std::string_view key = Take(bracket, 0);
            if (_rest.starts_with(arrayMarker))
                _rest.remove_prefix(arrayMarker.size());
            // A bracket follows the key, so what is missing here is created as an array.
            EnterKey(key, JsonKind::Array);
        } else {
            const size_t close = _rest.find(']');
            if (close == npos || close < 2)
                throw FormatError("A bracket of the key path holds no index.");
            // From "[12].x" this takes "[12", cuts it to "12" and leaves ".x", whose dot is
            // dropped next. A missing element becomes an array if another bracket follows,
            // otherwise an object.
            const std::string_view index = Take(close, 1).substr(1);
            if (_rest.starts_with('.'))
                _rest.remove_prefix(1);
            // Without creation a missing array must stay missing.
            EnterIndex(_current.IsPlaceholder() && !_create ? _current : _current.AsArray(), index,
                       _rest.starts_with('[') ? JsonKind::Array : JsonKind::Object);
        }
    }

    /// Splits `length` characters off the path, and drops `skipped` more.
    std::string_view Take(size_t length, size_t skipped) {
        const std::string_view taken = _rest.substr(0, length);
        _rest.remove_prefix(length + skipped);
        return taken;
    }

    // Lets "list.2" select an element: a step without brackets is an index if the current node is
    // an array, and a key otherwise. Creation therefore makes no array for it; on an empty tree
    // "list.2" gives an object "list" with the key "2".
    void EnterKeyOrIndex(std::string_view key) {
        if (_current.IsArray())
            EnterIndex(_current, key, JsonKind::Object);
        else
            EnterKey(key, JsonKind::Object);
    }

    void EnterKey(std::string_view key, JsonKind missing) {
        Enter(_current[key], missing, [&](const JsonNode& made) { return _current.Set(key, made); });
    }

    void EnterIndex(const JsonNode& array, std::string_view number, JsonKind missing) {
        const int index = Text::ParseInt32(number);
        Enter(array[index], missing, [&](const JsonNode& made) { return StoreAt(array, index, made); });
    }

    template <class Store>
    void Enter(JsonNode next, JsonKind missing, const Store& store) {
        // An existing JSON null counts as missing too, and is replaced by a container when
        // creating.
        if (_create && next.IsNull()) {
            next = missing == JsonKind::Array ? JsonNode::NewArray() : JsonNode::NewObject();
            // The store stands before the flag so that it runs even when the flag is already
            // false. Once false the flag stays so, since whatever is created further down hangs on
            // a detached branch.
            _inTree = store(next) && _inTree;
        }
        _current = std::move(next);
    }

    JsonNode _current;
    std::string_view _rest;
    bool _create;
    bool _inTree = true;
};

// For "a.b" the last key is "b" and the walk covers "a". For "list[2]" the last key is "[2]" and
// the walk covers "list[]", so that a missing list is created as an array. A single key leaves the
// empty path, which is the root.
Walk WalkToParent(const JsonNode& root, std::string_view keyPath, std::string& lastChildKey, bool create) {
    if (keyPath.empty())
        throw RangeError("The key path is empty.");
    const size_t dot = keyPath.rfind('.');
    // Without a dot, npos + 1 wraps to 0 and the whole path is the last step. The same holds for
    // `close` below.
    const std::string_view lastStep = keyPath.substr(dot + 1);
    const size_t close = lastStep.rfind(']');
    const size_t open = lastStep.rfind('[');
    const bool isIndex = lastStep.ends_with(']') && open != npos;
    lastChildKey = lastStep.substr(isIndex ? open : close + 1);

    // The dot belongs to neither part, so it is cut off as well; after a bracket in the last step
    // there is none to cut.
    const size_t separator = close == npos && dot != npos ? 1 : 0;
    std::string parentPath(keyPath.substr(0, keyPath.size() - lastChildKey.size() - separator));
    if (lastChildKey.starts_with('['))
        parentPath += arrayMarker;
    // The walk is over, and looks at the path no more, when its constructor returns.
    return {root, parentPath, create};
}

bool Write(const JsonNode& root, std::string_view keyPath, const JsonNode& value, bool create, bool replace) {
    std::string lastChildKey;
    const Walk walk = WalkToParent(root, keyPath, lastChildKey, create);
    const JsonNode& parent = walk.Result();
    // A walk that failed leaves no parent, even where it was to create one.
    if (!walk.IsInTree() || parent.IsAbsent() || (!create && parent.IsNull()))
        return false;
    // Strips the brackets, so that "list[2]" and "list.2" reach an array with the same "2".
    const std::string key = ConvertToRealKey(lastChildKey);
    if (!parent.IsArray())
        return (replace || parent[key].IsNull()) && parent.Set(key, value);
    const int index = Text::ParseInt32(key);
    // The order matters: an occupied slot ends the expression before StoreAt can change the array.
    return (replace || parent[index].IsNull()) && StoreAt(parent, index, value);
}

const StartupHook warmUp(StartupPhase::AfterSceneLoad, &Initialize);

const auto registered =
    StaticClass("Ostwick.Json.FlatJSONExt")
        .Method("GetValueByKeyPath", &GetValueByKeyPath)
        .Method("ConvertToRealKey", &ConvertToRealKey)
        .Method("AddField", Quarnel::Overload<const JsonNode&, std::string_view, const Value&, bool>::Of(&AddField))
        .Method("SetField", &SetField)
        .Method("Initialize", &Initialize);

} // namespace

JsonNode GetValueByKeyPath(const JsonNode& root, std::string_view keyPath, bool isCreateObjectsInPath) {
    return Walk(root, keyPath, isCreateObjectsInPath).Result();
}

JsonNode GetParentValueByKeyPath(const JsonNode& root, std::string_view keyPath, std::string& lastChildKey,
                                 bool isCreateObjectsInPath) {
    return WalkToParent(root, keyPath, lastChildKey, isCreateObjectsInPath).Result();
}

// Takes what lies between the first "[" and the first "]" and ignores the text around them, so
// "list[3]" gives "3" as well.
std::string ConvertToRealKey(std::string_view keyFromKeyPath) {
    const size_t open = keyFromKeyPath.find('[');
    if (open == npos)
        return std::string(keyFromKeyPath);
    const size_t close = keyFromKeyPath.find(']');
    if (close == npos || close < open)
        throw RangeError(fmt::format("The bracket of \"{}\" is not closed.", keyFromKeyPath));
    return std::string(keyFromKeyPath.substr(open + 1, close - open - 1));
}

bool AddField(const JsonNode& root, std::string_view keyPath, const JsonNode& value, bool isCreateObjectsInPath) {
    return Write(root, keyPath, value, isCreateObjectsInPath, false);
}

bool AddField(const JsonNode& root, std::string_view keyPath, const Value& value, bool isCreateObjectsInPath) {
    // The kind is tested before the conversion, so `As` is called only for the kinds listed here.
    const bool isPlain = value.IsNone() || value.Is<JsonNode>() || value.Is<std::string>() || value.Is<int32_t>() ||
                         value.Is<float>() || value.Is<double>() || value.Is<bool>();
    return isPlain && AddField(root, keyPath, value.As<JsonNode>(), isCreateObjectsInPath);
}

bool SetField(const JsonNode& root, std::string_view keyPath, const JsonNode& value, bool isCreateObjectsInPath) {
    return Write(root, keyPath, value, isCreateObjectsInPath, true);
}

void Initialize() {
    // All calls work on this local object, so no other tree is touched.
    const JsonNode scratch = JsonNode::NewObject();
    std::string lastChildKey = ConvertToRealKey("");
    AddField(scratch, "a", JsonNode());
    SetField(scratch, "a", JsonNode());
    GetParentValueByKeyPath(scratch, "a", lastChildKey);
    GetValueByKeyPath(scratch, "a");
}

} // namespace Ostwick::Json::FlatJSONExt
