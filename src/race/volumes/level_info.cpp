/*
 * Registers the level's version as a stored field and raises it by one on request.
 */
#include "race/volumes/level_info.h"

namespace Karvo::Track {

const Registration LevelInfo::registered = Class<LevelInfo>("Karvo.Track.LevelInfo")
                                               .Field("_version", &LevelInfo::_version)
                                               .Property("Version", &LevelInfo::Version)
                                               .Method("UpVersion", &LevelInfo::UpVersion);

void LevelInfo::UpVersion() {
    // Tested before the increment, because signed overflow is undefined; on the error the version
    // keeps its value.
    if (_version == std::numeric_limits<int>::max())
        throw OverflowError("The level's version cannot be raised any further.");
    ++_version;
}

} // namespace Karvo::Track
