#pragma once

#include "engine/ui/image.h"
#include "foundation/prelude.h"

/// Pictures from the web. Each address is downloaded once and kept until the application ends.
namespace Karvo::Vehicle::Code::ImageExt {

/// The download is a routine of `host`. An empty address leaves the image as it is.
void LoadByUrl(const Ref<Image>& image, std::string url, const Ref<Scriptlet>& host);

/// When a download fails, the one who began it is not called back, and those who waited for it get no picture.
Routine LoadPhoto(std::string url, Callback<Ref<Sprite>> callback);

} // namespace Karvo::Vehicle::Code::ImageExt
