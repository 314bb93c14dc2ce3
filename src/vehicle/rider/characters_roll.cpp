/*
 * Hides its characters at the start, then shows one at a time from a coroutine that steps an index
 * round the list. Only renderers are switched, which leaves the active state of the objects alone.
 */
#include "engine/render/renderer.h"
#include "foundation/prelude.h"

namespace Karvo {
namespace {

/// Shows a row of characters one after another, beginning with the second.
class CharactersRoll final : public Scriptlet {
public:
    std::vector<Ref<GameObject>> characters;
    /// In seconds.
    float showTime = 0.25f;
    int current = 0;

private:
    static void SetShown(const Ref<GameObject>& character, bool shown) {
        for (const Ref<Renderer>& renderer : character->GetComponentsInChildren<Renderer>())
            renderer->SetEnabled(shown);
    }

    void Start() override {
        for (const Ref<GameObject>& character : characters)
            SetShown(character, false);
        StartCoroutine(Cycle());
    }

    Routine Cycle() {
        while (!characters.empty()) {
            SetShown(At(characters, current), false);
            // The remainder wraps the index: with three characters and current at 0, the shown
            // ones are 1, 2, 0, 1 and so on. The loop condition keeps the size from being zero
            // here.
            current = (current + 1) % static_cast<int>(characters.size());
            SetShown(At(characters, current), true);
            co_await WaitForSeconds(showTime);
        }
    }
};

const auto registered = Class<CharactersRoll>("CharactersRoll")
                            .Field("characters", &CharactersRoll::characters)
                            .Field("showTime", &CharactersRoll::showTime)
                            .Field("current", &CharactersRoll::current);

} // namespace
} // namespace Karvo
