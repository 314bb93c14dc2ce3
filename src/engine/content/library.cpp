/*
 * Keeps the entry for each key and loads assets and scenes from them. Open fills the entries from
 * the folder's catalog, and LoadNow returns the asset that is still alive or loads its file,
 * through a ContentReader for JSON and a registered format for the rest. A document can lead back
 * into LoadNow by its asset references, which is why the keys being loaded are tracked. Entries
 * hold assets weakly: a key gives the same object while something keeps it alive, and a new one
 * after that.
 */
#include "engine/content/library.h"

#include "engine/content/locations.h"
#include "engine/core/files.h"
#include "engine/core/hooks.h"
#include "engine/core/text.h"
#include "engine/scene/layer_mask.h"

#include <map>

#include <fmt/format.h>

namespace Zendra {
namespace {

constexpr size_t maxNestedLoads = 32;

struct Entry {
    ContentLocation location;
    Weak<EngineObject> loaded;
};

struct Library {
    std::map<std::string, Entry, std::less<>> entries;
    std::string startScene;
    bool hasRemoteContent = false;
    /// The keys being loaded, outermost first.
    std::vector<std::string> loading;
};

PerBoot<Library> library;

// A static inside the function is built at its first use, so a FileFormat in another source file
// can register during static initialisation, whichever file is initialised first.
auto& FileFormats() {
    static std::map<std::string, Ref<Asset> (*)(std::string), std::less<>> formats;
    return formats;
}

auto& DocumentKinds() {
    static std::map<std::string, const Type*, std::less<>> kinds;
    return kinds;
}

/// Runs `load`, and names the file in whatever failure does not do so yet.
template <class Load>
auto InFile(const std::filesystem::path& file, const Load& load) {
    try {
        return load();
    } catch (const ContentError&) {
        throw;
    } catch (...) {
        throw ContentError(fmt::format("{}: {}", file.string(), ErrorMessage()));
    }
}

JsonNode ReadJson(const ContentLocation& location) {
    return InFile(location.file, [&] { return JsonNode::Parse(location.Read()); });
}

/// The only key of a content file, and what it holds.
JsonMember ReadDocument(const ContentLocation& location, const ContentReader& reader) {
    // The reader serves only to name the file in the message; the node comes from ReadJson.
    const JsonNode document = ReadJson(location);
    if (!document.IsObject() || document.Count() != 1)
        reader.Fail(R"(Expected an object with one of "scene", "template", "graph" and "asset".)");
    return document.Members().front();
}

// The reference points into the map and holds until the key is erased, as AddFile does.
Entry& EntryOf(std::string_view key) {
    const auto found = library->entries.find(key);
    if (found == library->entries.end())
        throw ContentError(fmt::format("No catalog has the key \"{}\".", key));
    return found->second;
}

Ref<EngineObject> LoadDocument(const ContentLocation& location) {
    ContentReader reader(location.file.string());
    const JsonMember document = ReadDocument(location, reader);
    Ref<EngineObject> loaded;
    reader.At(document.key, [&] {
        const auto kind = DocumentKinds().find(document.key);
        if (document.key == "template")
            loaded = reader.ReadTemplate(document.value);
        else if (kind != DocumentKinds().end())
            loaded = reader.Read(document.value, *kind->second).AsObject<EngineObject>();
        else
            reader.Fail(document.key == "scene" ? "A scene cannot be used as an asset." : "Unknown kind of content.");
        // A null value gets this far, because Read gives none for a null where a class is
        // expected.
        if (!loaded)
            reader.Fail("Expected an object.");
    });
    return loaded;
}

Ref<EngineObject> LoadFile(const ContentLocation& location) {
    const std::string extension = Text::ToLower(location.file.extension().string());
    if (extension == ".json")
        return LoadDocument(location);
    // LoadDocument names the file through its reader; the other formats know only bytes, so the
    // name is added here.
    return InFile(location.file, [&] {
        const auto format = FileFormats().find(extension);
        if (format == FileFormats().end())
            throw NotSupportedError("Unknown kind of file.");
        return format->second(location.Read());
    });
}

/// Lists a key as being loaded, and refuses one that leads back to itself.
class NestedLoad {
public:
    // Both checks come before the key is added: when one throws, the destructor does not run and
    // there is nothing to take off. If "a" loads "b" and "b" asks for "a", the message reads "a >
    // b > a". With 32 keys listed, the next one is refused.
    explicit NestedLoad(std::string_view key) {
        auto& loading = library->loading;
        if (std::ranges::find(loading, key) != loading.end())
            throw ContentError(fmt::format("Content contains itself: {} > {}.", fmt::join(loading, " > "), key));
        if (loading.size() == maxNestedLoads)
            throw ContentError(fmt::format("Content is nested more than {} files deep.", maxNestedLoads));
        loading.emplace_back(key);
    }
    // A copy would take a second key off the list when destroyed.
    NestedLoad(const NestedLoad&) = delete;
    NestedLoad& operator=(const NestedLoad&) = delete;
    ~NestedLoad() { library->loading.pop_back(); }
};

const FileFormat textFiles(".txt", [](std::string bytes) -> Ref<Asset> {
    const auto asset = New<TextAsset>();
    asset->text = std::move(bytes);
    return asset;
});

const DocumentKind assetDocuments("asset", TypeOf<Asset>());

const ShutdownHook destroyAssets([] {
    for (const auto& [key, entry] : library->entries)
        DestroyImmediate(entry.loaded.Lock());
});

const auto registered = Class<TextAsset>("Zendra.TextAsset").Field("text", &TextAsset::text);

} // namespace

// The extension must be in lower case and have its dot, as LoadFile looks it up that way. The
// first load function registered for an extension stays.
FileFormat::FileFormat(std::string_view extension, Ref<Asset> (*load)(std::string)) {
    FileFormats().emplace(extension, load);
}

DocumentKind::DocumentKind(std::string_view key, const Type& type) {
    DocumentKinds().emplace(key, &type);
}

void Content::Open(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "catalog.json";
    const JsonNode catalog = ReadJson({.file = file});
    ContentReader reader(file.string());
    reader.RequireKeys(catalog, {"startScene", "entries", "layers"});
    library->startScene = reader.Read(catalog, "startScene", std::string());
    reader.At("entries", [&] {
        reader.ForEachMember(catalog.Find("entries"), [&](const std::string& key, const JsonNode& name) {
            AddFile(key, Files::Confine(folder, reader.Read(name, TypeOf<std::string>()).As<std::string>()));
        });
    });
    reader.At("layers", [&] {
        reader.ForEachMember(catalog.Find("layers"), [&](const std::string& name, const JsonNode& layer) {
            // The name is the key and the number the value: {"Water": 4} names layer 4 "Water".
            LayerMask::NameLayer(reader.Read(layer, TypeOf<int>()).As<int>(), name);
        });
    });
}

const std::string& Content::StartScene() {
    return library->startScene;
}

bool Content::HasKey(std::string_view key) {
    return library->entries.contains(key);
}

// Erasing first drops the link to an asset already loaded, even when the file is the same, so the
// next LoadNow reads the file again.
void Content::AddFile(std::string key, std::filesystem::path file) {
    library->entries.erase(key);
    AddLocation({std::move(key), std::move(file)});
}

// Adding the same location again keeps the entry and its loaded asset. A different one replaces
// both, so the key loads from the new place.
void Content::AddLocation(ContentLocation location) {
    library->hasRemoteContent |= location.remote.has_value();
    if (Entry& entry = library->entries[location.primaryKey]; entry.location != location)
        entry = {std::move(location)};
}

std::optional<ContentLocation> Content::Locate(std::string_view key) {
    return HasKey(key) ? std::optional(EntryOf(key).location) : std::nullopt;
}

bool Content::HasRemoteContent() {
    return library->hasRemoteContent;
}

Ref<EngineObject> Content::LoadNow(std::string_view key) {
    // Comes before NestedLoad, so an asset that is already loaded is never mistaken for a cycle.
    if (Ref<EngineObject> loaded = EntryOf(key).loaded.Lock())
        return loaded;
    const NestedLoad nested(key);
    // The entry is looked up again after the load instead of being held by reference, which would
    // dangle if the key were erased meanwhile.
    const Ref<EngineObject> loaded = LoadFile(EntryOf(key).location);
    if (loaded->Name().empty())
        loaded->SetName(std::string(key));
    // Set only after the load has succeeded, so a failed one leaves the entry ready for another
    // try.
    EntryOf(key).loaded = loaded;
    return loaded;
}

Ref<Scene> Content::LoadSceneNow(std::string_view key, LoadSceneMode mode) {
    const ContentLocation location = EntryOf(key).location;
    ContentReader reader(location.file.string());
    const JsonMember document = ReadDocument(location, reader);
    std::vector<Ref<GameObject>> roots;
    reader.At(document.key, [&] {
        if (document.key != "scene")
            reader.Fail("Expected a \"scene\".");
        roots = reader.ReadScene(document.value);
    });
    // The scene is opened only once it has been read in full, so malformed content throws before
    // SceneManager is involved. Unlike assets, the roots are read anew at each call.
    return SceneManager::Open(std::string(key), roots, mode);
}

} // namespace Zendra
