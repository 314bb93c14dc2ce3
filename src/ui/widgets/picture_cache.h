#pragma once

#include "engine/render/texture.h"
#include "foundation/prelude.h"

#include <unordered_map>

namespace Ostwick::UI {

/// Pictures downloaded from the web, by address. An address whose download is under way has an empty entry.
using PictureCache = PerBoot<std::unordered_map<std::string, Ref<Sprite>>>;

/// The routine, not yet started, that hands `callback` the picture at `url`: from `cache`, from a download that is
/// under way, or from one of its own, which `keep` says whether to enter in `cache`. When its own download fails it
/// only logs that; when another's fails or is abandoned, `callback` gets none.
Routine FetchPicture(PictureCache& cache, std::string url, Callback<Ref<Sprite>> callback, bool keep);

} // namespace Ostwick::UI
