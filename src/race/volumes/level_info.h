#pragma once

#include "foundation/prelude.h"

namespace Karvo::Track {

/// What is known of a level without loading its scene. Its content key is the level's followed by "@LevelInfo".
class LevelInfo final : public Asset {
public:
    int Version() const { return _version; }
    void UpVersion();

private:
    static const Registration registered;

    int _version = 1;
};

} // namespace Karvo::Track
