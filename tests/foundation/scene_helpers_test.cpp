#include "foundation/collections/array_utils.h"
#include "foundation/convert_utils.h"
#include "foundation/scene/component_utils.h"
#include "foundation/scene/scene_utils.h"
#include "foundation/scene/scriptlet_utils.h"
#include "support/engine_test.h"

namespace Quarnel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Probe final : Scriptlet {
    void Awake() override { numberAtWaking = number; }
    Routine Count(int step) {
        for (;; co_await NextFrame())
            number += step;
    }
    Routine Idle() { co_await WaitForSeconds(100); }

    int number = 0;
    int numberAtWaking = -1;
};

const auto registered = Class<Probe>("Test.SceneProbe").Field("number", &Probe::number);

class SceneHelpersTest : public Testing::EngineTest {
protected:
    Ref<GameObject> a = Spawn(R"({"name": "A", "position": [1, 0, 0], "scale": [2, 2, 4],
        "components": [{"type": "Test.SceneProbe"}], "children": [
        {"name": "Z"}, {"name": "b", "active": false, "children": [{"name": "C"}]}]})");
    Ref<Transform> top = a->GetTransform();
    Ref<Transform> b = top->Find("b");
    Ref<Transform> c = top->Find("b/C");
    Ref<Probe> probe = a->GetComponent<Probe>();
};

TEST_F(SceneHelpersTest, WalksAndSortsTheHierarchy) {
    using namespace TransformUtils;
    EXPECT_EQ(GetPath(c), "/A/b/C");
    EXPECT_EQ(GetPath(c, b), "/C");
    EXPECT_EQ(GetPath(c, c), "/C");
    EXPECT_TRUE(IsParentOf(top, c) && !IsParentOf(c, c) && !IsParentOf(c, top));
    EXPECT_THAT(ToVector(GetParents(c)), ElementsAre(b, top));
    SortChildrenByName(top);
    EXPECT_THAT(ArrayUtils::SelectArray(GetChildren(top), &Transform::Name), ElementsAre("b", "Z"));
    EXPECT_EQ(ComponentUtils::FindByName(GetChildren(top), "B"), b);
    EXPECT_THAT(ToVector(GameObjectUtils::GetParentComponents<Probe>(c->GetGameObject())), ElementsAre(probe));
    EXPECT_EQ(ComponentUtils::GetComponentInHierarchy<Probe>(c), probe);

    int pairs = 0;
    for (const auto& outer : SceneUtils::FindSceneComponents<Transform>()) {
        for (const auto& root : SceneUtils::GetRootGameObjects())
            pairs += outer->IsChildOf(root->GetTransform());
    }
    EXPECT_EQ(pairs, 4);
}

TEST_F(SceneHelpersTest, PosesChangeOnlyBeyondTheTolerance) {
    using namespace TransformUtils;
    EXPECT_FALSE(ChangeLocalPosition(c, {0.0005f, 0, 0}));
    EXPECT_TRUE(ChangeLocalPosition(c, {1, -1, 0}));
    EXPECT_EQ(c->LocalPosition(), Vector3(1, -1, 0));
    CopyLossyScale(c, GameObject::Create()->GetTransform());
    EXPECT_EQ(c->LocalScale(), Vector3(0.5f, 0.5f, 0.25f));

    const auto copy = GameObjectUtils::CloneTo(probe, c)->GetTransform();
    EXPECT_EQ(copy->Parent(), c);
    EXPECT_EQ(copy->LocalPosition(), Vector3::Zero);
    EXPECT_EQ(copy->LocalScale(), Vector3::One);
}

TEST_F(SceneHelpersTest, LayersChangeSelectively) {
    using namespace GameObjectUtils;
    const auto layers = [&] { return ArrayUtils::SelectArray(a->Hierarchy(), &GameObject::Layer); };
    LayerMask::NameLayer(20, "Kept");
    ChangeLayer(a, AnyLayer, 20, false);
    EXPECT_THAT(layers(), ElementsAre(20, 20, 0, 0));
    SetChildrenLayer(a, 3, true, {"Unknown", "Kept"});
    EXPECT_THAT(layers(), ElementsAre(20, 20, 3, 3));
    ChangeLayerReverse(a, 3, 4, true);
    EXPECT_THAT(layers(), ElementsAre(4, 4, 3, 3));
}

TEST_F(SceneHelpersTest, ACopyIsSetUpBeforeItWakesAndAFailureRestoresTheTemplate) {
    const auto copy = ComponentUtils::Instantiate(probe, [](const Ref<Probe>& made) { made->number = 9; });
    EXPECT_EQ(copy->numberAtWaking, 9);
    EXPECT_THROW(GameObjectUtils::Instantiate(a, [](const auto&) { throw IoError("failed"); }), IoError);
    EXPECT_TRUE(a->ActiveSelf());
    Step();
    EXPECT_THAT(ToVector(SceneUtils::FindSceneComponents<Probe>()), testing::UnorderedElementsAre(probe, copy));

    copy->GetGameObject()->SetName("Copy");
    copy->SetEnabled(false);
    ComponentUtils::CopyComponentFrom(probe, copy, true, {"enabled"});
    EXPECT_THAT(TakeInfos(), ElementsAre("Change field number value from 0 to 9"));
    EXPECT_TRUE(probe->number == 9 && probe->Enabled() && a->Name() == "A");
}

TEST_F(SceneHelpersTest, DestructionDetachesAtOnceAndEndsWithTheFrame) {
    a->SetLayer(3);
    Ref<GameObject> child = b->GetGameObject();
    GameObjectUtils::RecreateChild(a, child);
    EXPECT_TRUE(child->Name() == "b" && child->Layer() == 3 && child->GetTransform()->Parent() == top);
    EXPECT_TRUE(b && !b->Parent());
    Ref<Transform> fresh;
    TransformUtils::RecreateChild(top, fresh);
    EXPECT_EQ(fresh->Name(), "child");

    TransformUtils::DestroyChildren(top, false);
    GameObjectUtils::ClearComponents(a);
    EXPECT_EQ(top->ChildCount(), 3);
    Step();
    EXPECT_EQ(top->ChildCount(), 0);
    EXPECT_THAT(a->Components(), ElementsAre(top));
    EXPECT_TRUE(ObjectUtils::IsDestroyed(b) && ObjectUtils::IsNull(b));
    ComponentUtils::DestroyGameObjectRef(top);
    EXPECT_FALSE(ObjectUtils::IsAssigned(top) || ObjectUtils::IsDestroyed(top));
}

TEST_F(SceneHelpersTest, TheFirstInstanceWinsItsSlot) {
    using namespace ScriptletUtils;
    Ref<Probe> slot;
    EXPECT_TRUE(CheckGlobalInstance(probe.Get(), slot));
    EXPECT_FALSE(CheckInstance(probe, slot));
    EXPECT_EQ(a->GetScene(), SceneManager::PersistentScene());
    const auto duplicate = GameObject::Create()->AddComponent<Probe>();
    EXPECT_FALSE(CheckInstance(duplicate, slot));
    EXPECT_FALSE(duplicate->GetGameObject()->ActiveSelf());
    Step();
    EXPECT_TRUE(slot && !duplicate);

    DestroyImmediate(probe);
    const auto nested = c->GetGameObject()->AddComponent<Probe>();
    EXPECT_FALSE(CheckInstance(c, slot, [&](const Ref<Probe>& made) { slot = made; }));
    EXPECT_TRUE(CheckGlobalInstance(nested, slot, [&](const Ref<Probe>& made) { slot = made; }));
    EXPECT_EQ(slot, nested);
    EXPECT_THAT(TakeWarnings(), IsEmpty());
}

TEST_F(SceneHelpersTest, RoutinesStopByTheirMethod) {
    const Routine idle = ScriptletUtils::StartCoroutine(probe, &Probe::Idle);
    ScriptletUtils::StartCoroutine(probe.Get(), &Probe::Count, 100);
    ScriptletUtils::RestartCoroutine(probe, &Probe::Count, 1);
    Step(2);
    ScriptletUtils::StopCoroutine(probe, &Probe::Count);
    Step();
    EXPECT_EQ(probe->number, 103);
    EXPECT_TRUE(idle.IsRunning());
}

TEST_F(SceneHelpersTest, WaitsEndInTheirFrame) {
    using namespace ScriptletUtils;
    const auto say = [](const char* text) { return [text] { Log::Info(text); }; };
    WaitTime(probe, 0, say("at once"));
    const Routine two = WaitFrames(probe, 2, say("two"));
    const Routine held = WaitWhile(probe, [](const Ref<Probe>& self) { return self->number == 0; }, say("released"));
    WaitCoroutine(probe, ParallelCoroutines(probe, {held, two}), say("all"));
    ScriptletUtils::WaitForEndOfFrame(probe, say("end"));
    const TaskSource<> source;
    const Routine polling = probe->StartCoroutine(ConvertUtils::ToIEnumerator(source.GetTask()));
    const Routine chain = probe->StartCoroutine(ConvertUtils::ToIEnumerator(std::vector{Routine(), polling}));
    EXPECT_THAT(TakeInfos(), ElementsAre("at once"));
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("end"));
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("two"));
    EXPECT_TRUE(chain.IsRunning());
    probe->number = 1;
    source.Cancel();
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("released", "all"));
    EXPECT_FALSE(chain.IsRunning());
}

TEST_F(SceneHelpersTest, ProgressFollowsItsOwnClock) {
    Time::SetTimeScale(0);
    std::vector<float> progress;
    ScriptletUtils::StartRealTimeUpdate(probe, 1.5f * FrameSeconds, [&](float value) { progress.push_back(value); });
    const Routine paused = ScriptletUtils::StartGameTimeUpdate(probe, FrameSeconds, [](float) {});
    Step(5);
    EXPECT_THAT(progress, ElementsAre(0, testing::FloatNear(2 / 3.f, 1e-4f), 1, 1));
    EXPECT_TRUE(paused.IsRunning());
}

} // namespace
} // namespace Quarnel
