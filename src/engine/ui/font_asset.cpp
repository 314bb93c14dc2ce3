/*
 * Registers the font asset and its bold flag by name.
 */
#include "engine/ui/font_asset.h"

namespace Zendra {
namespace {

const auto registered = Class<FontAsset>("Zendra.FontAsset").Field("bold", &FontAsset::bold);

} // namespace
} // namespace Zendra
