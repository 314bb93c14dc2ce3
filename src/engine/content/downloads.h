#pragma once

#include "engine/content/content_handle.h"

// Remote catalogs and the download cache, for content.cpp.
namespace Zendra {

/// Lists all of the catalog's keys or none, and gives its `ResourceLocator`.
Task<Value> ReadCatalog(std::string path);
/// Of the keys and of what the files already on the device refer to.
int64_t DownloadSize(const std::vector<std::string>& keys);
/// Ends at once when nothing is missing. Reports its progress in the operation.
Task<> Download(std::vector<std::string> keys, Ref<ContentOperation> operation);

} // namespace Zendra
