#pragma once

#include "engine/scene/component.h"

namespace Zendra {

/// Where the sounds are heard from. Without an enabled one nothing is heard, though the sources play on.
class AudioListener final : public Component {
public:
    /// The one that was enabled last, if any.
    static Ref<AudioListener> Current();

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Zendra
