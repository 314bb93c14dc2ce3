#pragma once

#include "engine/content/content_reader.h"
#include "engine/scene/scene.h"

#include <filesystem>

namespace Zendra {

/// The bytes of a ".txt" file, as they are.
class TextAsset final : public Asset {
public:
    std::string text;
};

/// Teaches the library to load the files with one extension, such as ".png".
struct FileFormat {
    FileFormat(std::string_view extension, Ref<Asset> (*load)(std::string bytes));
};

/// Teaches the library a kind of ".json" file: one whose only key is `key` holds a `type`.
struct DocumentKind {
    DocumentKind(std::string_view key, const Type& type);
};

/// The library of content: which file each key names, and what has been loaded. Failures are ContentErrors.
namespace Content {

/// Reads the folder's catalog.json.
void Open(const std::filesystem::path& folder);
/// Empty when the catalog names none.
const std::string& StartScene();
bool HasKey(std::string_view key);
/// Lists a key, or points it at another file. What was loaded under it before lives on with those who hold it.
void AddFile(std::string key, std::filesystem::path file);

/// The asset or template of a key, loaded inside the call. Everyone gets the same one for as long as anyone holds it;
/// templates stay until shutdown.
Ref<EngineObject> LoadNow(std::string_view key);
/// The loaded scenes are not touched unless the whole file is sound.
Ref<Scene> LoadSceneNow(std::string_view key, LoadSceneMode mode);

} // namespace Content
} // namespace Zendra
