#pragma once

#include "engine/scene/application.h"

namespace Zendra {

/// One boot of the engine. There is one at a time; when it is gone, so is every object, and another may follow.
class Engine {
public:
    /// Runs the start-up hooks around the load of the first scene.
    /// A catalog or a first scene that cannot be loaded is a ContentError.
    explicit Engine(EngineOptions options);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    /// Runs one frame that stands for `seconds` of real time.
    void Step(float seconds);

private:
    static void Boot(EngineOptions options);
    static void ShutDown();
};

} // namespace Zendra
