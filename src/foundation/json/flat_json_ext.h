#pragma once

#include "foundation/prelude.h"

/// Reads and writes JSON by key path: keys joined by ".", with array elements as "list.2" or "list[2]".
/// The empty path is the value itself. Padding an array to an absurd index is a RangeError.
namespace Ostwick::Json::FlatJSONExt {

/// A missing step reads as a placeholder, or is created. A path that cannot be walked is logged and gives absent.
JsonNode GetValueByKeyPath(const JsonNode& root, std::string_view keyPath, bool isCreateObjectsInPath = false);
/// The value that holds the path's last key; an index keeps its brackets in `lastChildKey`.
JsonNode GetParentValueByKeyPath(const JsonNode& root, std::string_view keyPath, std::string& lastChildKey,
                                 bool isCreateObjectsInPath = false);
/// "[3]" gives "3"; a key without brackets stays.
std::string ConvertToRealKey(std::string_view keyFromKeyPath);

// The writers tell whether they stored. Nothing can be stored in, or behind, a string, a number or a boolean.
/// Only where nothing, or a JSON null, is stored yet.
bool AddField(const JsonNode& root, std::string_view keyPath, const JsonNode& value,
              bool isCreateObjectsInPath = false);
/// Takes none, JSON, a text, an int32, a float, a double or a bool, and refuses anything else.
bool AddField(const JsonNode& root, std::string_view keyPath, const Value& value, bool isCreateObjectsInPath = false);
bool SetField(const JsonNode& root, std::string_view keyPath, const JsonNode& value,
              bool isCreateObjectsInPath = false);

/// Runs each operation once at start-up.
void Initialize();

} // namespace Ostwick::Json::FlatJSONExt
