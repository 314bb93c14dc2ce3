#pragma once

#include "foundation/prelude.h"

namespace Zendra {
class AudioSource;
}

namespace Karvo::Vehicle {

class Dynamic;

/// The sound of the engine: it loops the idle or the throttle stretch of one clip. Times are seconds into the clip.
class Engine final : public Scriptlet {
public:
    enum class Mode { None, Idle, Throttle };

    Mode CurrentMode() const { return _mode; }

private:
    static const Registration registered;

    void Awake() override;
    void Start() override;
    void Update() override;

    Routine VaryPitch();
    void UpdateMode();
    void SeekToThrottle();

    std::vector<float> _throttleInit;
    float _throttleBegin = 0;
    float _throttleEnd = 0;
    float _idleInit = 0;
    float _idleBegin = 0;
    float _idleEnd = 0;
    Ref<Dynamic> _dynamic;
    float _loopBegin = 0;
    float _loopEnd = 0;
    Mode _mode = Mode::None;
    /// What the source's pitch drifts toward.
    float _pitch = 0;
    Ref<AudioSource> _source;
};

} // namespace Karvo::Vehicle
