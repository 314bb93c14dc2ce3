/*
 * Runs the scene engine through whole frames and checks which lifecycle calls scripts receive, in
 * what order, and what becomes of references when objects die, move or are cloned. Probe turns
 * calls into log texts and can run a test's own code inside them. Tests build objects with
 * MakeProbe or from JSON, advance with Step and compare the log with what they expect. TakeInfos
 * empties the log it returns, so a bare call to it discards the notes of the setup.
 */
#include "support/engine_test.h"

namespace Zendra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using SceneTest = Testing::EngineTest;

struct Waypoint {
    Ref<Transform> at;
    float speed = 1;
};

/// Logs each call as "name.Call" and then runs what the test put under that call.
class Probe final : public Scriptlet {
public:
    Ref<Probe> peer;
    std::vector<Waypoint> route;
    std::map<std::string, Callback<>> on;

private:
    // The note is written before the handler runs, so the log shows the call even if its handler
    // throws or destroys the probe. A call without a handler leaves an empty entry in the map.
    void Note(const std::string& call) {
        Log::Info(Name() + "." + call);
        on[call]();
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("Enable"); }
    void Start() override { Note("Start"); }
    // Leaves no note, so the exact lists in the tests do not depend on how many fixed steps a
    // frame holds.
    void FixedUpdate() override { on["Fixed"](); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }
    void OnTransformParentChanged() override { Note("Parent"); }
    void OnTransformChildrenChanged() override { Note("Children"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
};

const Registration registered[] = {
    Class<Waypoint>("Test.Waypoint").Field("at", &Waypoint::at).Field("speed", &Waypoint::speed),
    Class<Probe>("Test.Probe").Field("peer", &Probe::peer).Field("route", &Probe::route).State("on", &Probe::on),
};

Ref<Probe> MakeProbe(std::string name, const Ref<Component>& parent = nullptr) {
    const auto object = GameObject::Create(std::move(name));
    // The parent is set while the object has no probe yet, so the new probe logs no Parent of its
    // own.
    if (parent)
        object->GetTransform()->SetParent(parent->GetTransform());
    return object->AddComponent<Probe>();
}

TEST_F(SceneTest, ComponentsLiveInOrder) {
    const auto object = Spawn(R"({"name": "A", "active": false, "components": [{"type": "Test.Probe"}],
        "children": [{"name": "B", "components": [{"type": "Test.Probe", "enabled": false}]}]})");
    Step();
    EXPECT_THAT(TakeInfos(), IsEmpty());
    object->SetActive(true);
    // B's component is disabled: it wakes with its object but gets no Enable, and hence no Disable
    // below.
    EXPECT_THAT(TakeInfos(), ElementsAre("A.Awake", "A.Enable", "B.Awake"));
    // Destroy takes effect late in the next frame, so A still gets its Start and Update first.
    Destroy(object);
    Step(2);
    EXPECT_THAT(TakeInfos(), ElementsAre("A.Start", "A.Update", "A.Disable", "A.Destroy", "B.Destroy"));
    // The handle stays assigned after the object's death, which tells a destroyed object from a
    // null one.
    EXPECT_TRUE(object.IsAssigned() && !object);
    EXPECT_THROW(object->GetTransform(), MissingReferenceError);
}

TEST_F(SceneTest, AnyCallMayDestroyOrDeactivateAnything) {
    using Act = void (*)(const Ref<Probe>&);
    const Act acts[] = {
        [](const Ref<Probe>& probe) { DestroyImmediate(probe); },
        [](const Ref<Probe>& probe) { DestroyImmediate(probe->GetGameObject()); },
        [](const Ref<Probe>& probe) { DestroyImmediate(probe->GetTransform()->Root()->GetGameObject()); },
        [](const Ref<Probe>& probe) { probe->GetTransform()->Root()->GetGameObject()->SetActive(false); },
        [](const Ref<Probe>& probe) { probe->GetTransform()->SetParent(nullptr); },
        [](const Ref<Probe>& probe) { MakeProbe("Late", probe); },
    };
    for (const char* call : {"Awake", "Enable", "Start", "Update", "Disable", "Destroy", "Parent"}) {
        for (const Act act : acts) {
            // The tree is spawned inactive so that the handler is in place before Awake.
            const auto root = Spawn(R"({"name": "Root", "active": false, "components": [{"type": "Test.Probe"}],
                "children": [{"name": "Mid", "components": [{"type": "Test.Probe"}, {"type": "Test.Probe"}],
                              "children": [{"name": "Leaf", "components": [{"type": "Test.Probe"}]}]}]})");
            const auto probe = root->GetTransform()->Find("Mid")->GetComponent<Probe>();
            probe->on[call] = [probe, act, call] {
                probe->on.erase(call);
                act(probe);
            };
            root->SetActive(true);
            Step();
            if (root)
                root->GetTransform()->SetParent(GameObject::Create()->GetTransform());
            DestroyImmediate(root);
            // Unloading also destroys what the act cut loose from the root, such as a detached
            // Mid; otherwise the counts below could not balance.
            SceneManager::ActiveScene()->Unload();

            const auto calls = TakeInfos();
            const auto count = [&](std::string_view end) {
                return std::ranges::count_if(calls, [&](const std::string& text) { return text.ends_with(end); });
            };
            // The order of calls varies with the act, so only the balance is checked: as many
            // Destroy as Awake and as many Disable as Enable.
            EXPECT_EQ(count("Awake"), count("Destroy")) << call;
            EXPECT_EQ(count("Enable"), count("Disable")) << call;
            EXPECT_FALSE(probe) << call;
        }
    }
}

TEST_F(SceneTest, AFailingCallIsLoggedAndTheFrameGoesOn) {
    // Calling through a null Ref throws inside A's Update, and B's Update must still follow in the
    // same frame.
    MakeProbe("A")->on["Update"] = [] { Ref<Probe>()->SetEnabled(true); };
    MakeProbe("B");
    Step();
    EXPECT_EQ(TakeInfos().back(), "B.Update");
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("NullReferenceError")));
}

TEST_F(SceneTest, DestructionDrainsAndThenBreaksCycles) {
    auto a = MakeProbe("A");
    auto b = MakeProbe("B");
    a->peer = b;
    b->peer = a;
    // B's destruction is requested while A's is under way. The peers and the captured handles also
    // form cycles that outlast the two local handles.
    a->on["Destroy"] = [a] { Destroy(a->peer->GetGameObject()); };
    // A is destroyed before B, yet B still reaches itself through A, so references are cleared
    // only after the Destroy calls.
    b->on["Destroy"] = [b] { EXPECT_EQ(b->peer->peer, b); };
    const Weak<Probe> weak = b;
    Destroy(a->GetGameObject(), 0.1f);
    a = b = nullptr;
    Step(5);
    EXPECT_TRUE(weak);
    Step(3);
    // A handle to a destroyed object that still exists is assigned, so false here means that the
    // probe itself was freed.
    EXPECT_FALSE(weak.Lock().IsAssigned());
}

TEST_F(SceneTest, CloningRemapsInsideAndSharesOutside) {
    AddContent("Pair", R"({"template": {"name": "A", "components": [{"type": "Test.Probe", "peer": {"object": "B"},
        "route": [{"at": {"object": "B"}}, {"speed": 2}]}], "children": [
        {"name": "B", "position": [1, 0, 0], "components": [{"type": "Test.Probe", "peer": {"object": ""}}]}]}})");
    const auto model = Content::LoadNow("Pair").As<GameObject>()->GetComponent<Probe>();
    const auto outside = GameObject::Create()->GetTransform();
    model->route[1].at = outside;
    EXPECT_THAT(TakeInfos(), IsEmpty());

    const auto copy = Instantiate(model, {0, 5, 0}, Quaternion::Euler(0, 90, 0));
    EXPECT_THAT(TakeInfos(), ElementsAre("A.Awake", "A.Enable", "B.Awake", "B.Enable"));
    EXPECT_EQ(copy->peer->peer, copy);
    EXPECT_EQ(copy->route[0].at, copy->peer->GetTransform());
    EXPECT_EQ(copy->route[1].at, outside);
    EXPECT_EQ(copy->route[1].speed, 2);
    // B sits at (1, 0, 0) in the template. A turn of 90 degrees about Y takes that to (0, 0, -1),
    // and the copy's position makes it (0, 5, -1).
    EXPECT_TRUE(Vector3::Approximately(copy->route[0].at->Position(), {0, 5, -1}));
}

TEST_F(SceneTest, ReparentingKeepsThePoseAndTellsAtOnce) {
    const auto parent = MakeProbe("P");
    const auto other = MakeProbe("O", parent)->GetTransform();
    const auto child = MakeProbe("C")->GetTransform();
    parent->GetTransform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(10, 20, 30));
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    child->SetPosition({4, 5, 6});
    TakeInfos();

    child->SetParent(parent->GetTransform());
    EXPECT_LT(Vector3::Distance(child->Position(), {4, 5, 6}), 1e-4f);
    EXPECT_TRUE(Quaternion::Approximately(child->Rotation(), Quaternion::Identity));
    // A world scale of 1 under a parent of scale 2 needs a local scale of 0.5.
    EXPECT_TRUE(Vector3::Approximately(child->LocalScale(), {0.5f, 0.5f, 0.5f}));
    child->SetAsFirstSibling();
    EXPECT_EQ(other->SiblingIndex(), 1);
    // P is told twice: once of its new child and once of the new sibling order.
    EXPECT_THAT(TakeInfos(), ElementsAre("C.Parent", "P.Children", "P.Children"));

    EXPECT_THROW(parent->GetTransform()->SetParent(child), InvalidOperationError);
    // An infinite position is refused with one logged failure instead of an exception, and the
    // position stays finite.
    child->SetPosition({Math::Infinity, 0, 0});
    EXPECT_TRUE(child->Position().IsFinite());
    EXPECT_EQ(TakeFailures().size(), 1);
}

TEST_F(SceneTest, SearchesTestTheObjectNotTheComponent) {
    const auto root = MakeProbe("Root");
    const auto hidden = MakeProbe("Hidden", root);
    const auto deep = MakeProbe("Deep", hidden);
    const auto disabled = MakeProbe("Disabled", root);
    hidden->GetGameObject()->SetActive(false);
    disabled->SetEnabled(false);
    // The disabled probe is found because its object is active. The hidden object is not, which
    // also rules out deep below it.
    EXPECT_THAT(root->GetComponentsInChildren<Scriptlet>(), ElementsAre(root, disabled));
    EXPECT_THAT(root->GetComponentsInChildren<Probe>(true), ElementsAre(root, hidden, deep, disabled));
    // The search begins at deep's own object, which is inactive through hidden, so root is the
    // first match.
    EXPECT_EQ(deep->GetComponentInParent<Probe>(), root);
    EXPECT_EQ(deep->GetComponentInParent<Probe>(true), deep);
}

TEST_F(SceneTest, OnlyPersistentObjectsSurviveASingleLoad) {
    const auto kept = CreatePersistent<Probe>("Kept");
    const auto first = MakeProbe("First");
    const auto added = LoadScene(R"([{"name": "Added"}])");
    EXPECT_TRUE(first);
    const auto next = Content::LoadSceneNow("Empty", LoadSceneMode::Single);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(first || added || SceneManager::FindObject("Added"));
    EXPECT_EQ(GameObject::Create()->GetScene(), next);
}

TEST_F(SceneTest, StepsFollowScaledTimeAndPauseStopsIt) {
    int steps = 0;
    MakeProbe("A")->on["Fixed"] = [&] {
        EXPECT_EQ(Time::DeltaTime(), 0.02f);
        // The first 25 steps of 0.02 s take 0.5 s. At half speed the next 25 take 0.04 s each,
        // another 1.0 s, so 50 steps make 1.0 s scaled and 1.5 s unscaled.
        if (++steps == 25)
            Time::SetTimeScale(0.5f);
    };
    Step(91);
    EXPECT_EQ(steps, 50);
    // Without the scale, each slowed step counts twice its length.
    EXPECT_NEAR(Time::FixedNow(), 1.0, 1e-6);
    EXPECT_NEAR(Time::FixedUnscaledNow(), 1.5, 1e-6);
    TakeInfos();
    Application::SetPaused(true);
    Step(10);
    EXPECT_THAT(TakeInfos(), ElementsAre("A.Pause"));
    EXPECT_THROW(Time::SetFixedDeltaTime(std::nanf("")), RangeError);
}

TEST_F(SceneTest, ShutdownDestroysEverythingAndWakesNothing) {
    for (int boot = 0; boot < 3; ++boot) {
        const auto probe = CreatePersistent<Probe>("A");
        probe->peer = probe;
        // An object created in the middle of the shutdown must not wake: a Phoenix note would
        // break the exact list below.
        probe->on["Destroy"] = [probe] { CreatePersistent<Probe>("Phoenix")->peer = probe; };
        Step();
        TakeInfos();
        Reboot();
        EXPECT_THAT(TakeInfos(), ElementsAre("A.Disable", "A.Destroy"));
        EXPECT_EQ(Time::FrameCount(), 0);
    }
}

} // namespace
} // namespace Zendra
