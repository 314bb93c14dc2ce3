// A content file, loaded by the content library: as a scene beside the empty one, which then runs a few frames and is
// unloaded; or else as an asset or a template, which is copied into the scene for a few frames.
#include "support/fuzz_engine.h"

namespace {

using namespace Zendra;

constexpr int framesShown = 3;

void ShowAndUnload(Karvo::Fuzzing::FuzzEngine& engine, const Ref<Scene>& scene) {
    engine.Step(framesShown);
    scene->Unload();
    engine.Step();
}

void ShowCopy(Karvo::Fuzzing::FuzzEngine& engine, const Ref<EngineObject>& loaded) {
    const Ref<GameObject> model = loaded.As<GameObject>();
    if (!model)
        return;
    const Ref<GameObject> copy = Instantiate(model);
    engine.Step(framesShown);
    Destroy(copy);
    engine.Step();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = Karvo::Fuzzing::FuzzEngine::Get();
    engine.AddContent("Fuzzed", Karvo::Fuzzing::AsText(data, size));
    Ref<Scene> scene;
    try {
        scene = Content::LoadSceneNow("Fuzzed", LoadSceneMode::Additive);
    } catch (const ContentError&) {
        // No scene: perhaps another kind of content.
    }
    if (scene) {
        ShowAndUnload(engine, scene);
        return 0;
    }
    Ref<EngineObject> loaded;
    try {
        loaded = Content::LoadNow("Fuzzed");
    } catch (const ContentError&) {
        return 0;
    }
    ShowCopy(engine, loaded);
    return 0;
}
