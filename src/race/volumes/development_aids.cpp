/*
 * Provides two independent development scriptlets: one hands out the scene name stored on the
 * instance that woke last, the other computes the frame rate while drawing it. The rate lives
 * outside the component, so it can be read without having an instance at hand.
 */
#include "engine/ui/gui.h"
#include "foundation/prelude.h"

namespace Karvo::Track {
namespace {

PerBoot<int> framesPerSecond;

} // namespace

/// Holds the name of the scene that is being worked on.
class DevelopmentTaskGetter final : public Scriptlet {
public:
    static Ref<DevelopmentTaskGetter> Instance() { return *instance; }
    // Needs an instance that has already woken, since the name is read through it.
    static std::string GetSceneName() { return Instance()->_sceneName; }

private:
    static const Registration registered;
    static inline PerBoot<Ref<DevelopmentTaskGetter>> instance;

    void Awake() override { *instance = this; }

    std::string _sceneName;
};

const Registration DevelopmentTaskGetter::registered =
    Class<DevelopmentTaskGetter>("Karvo.Track.DevelopmentTaskGetter")
        .Field("_sceneName", &DevelopmentTaskGetter::_sceneName)
        .Property("Instance", &DevelopmentTaskGetter::Instance)
        .Method("GetSceneName", &DevelopmentTaskGetter::GetSceneName);

/// Shows the frame rate.
class ShowFPS final : public GuiScriptlet {
public:
    // Gives the figure from the latest `OnGui` call, so it stands still while nothing is being
    // drawn.
    static float Fps() { return static_cast<float>(*framesPerSecond); }

    // Unscaled time keeps slow motion out of the result: a frame of 0.02 seconds shows as 50.
    void OnGui() override {
        *framesPerSecond = Math::ToInt32(1 / Time::UnscaledDeltaTime());
        Gui::Label(Area, Format("FPS: {0}", *framesPerSecond), _guiStyle, Color::White);
    }

private:
    static const Registration registered;
    static constexpr Rect Area = {100, 100, 100, 100};

    TextStyle _guiStyle = {.fontSize = 30, .bold = true, .wrap = false};
};

const Registration ShowFPS::registered =
    Class<ShowFPS>("Karvo.Track.ShowFPS").State("_guiStyle", &ShowFPS::_guiStyle).Property("fps", &ShowFPS::Fps);

} // namespace Karvo::Track
