/*
 * Checks the helpers for transforms, game objects, components, scenes and scriptlets against small
 * hierarchies spawned from JSON. Table-driven tests turn a result into text and compare it with
 * the expected row, building fresh objects for each row because the calls change them. The tests
 * also fix the timing of effects: objects are detached at once but destroyed at the end of a
 * frame, and routines advance when Step runs frames. The last test repeats a choice of these calls
 * through reflection, with the shorter argument lists that graphs use.
 */
#include "engine/content/content.h"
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

// Records what the tests need to see from outside: number counts calls, and numberAtWaking keeps
// the value number had when Awake ran. It stays -1 until then, so setup done before waking can be
// told from setup done after.
struct Probe final : Scriptlet {
    void Awake() override { numberAtWaking = number; }
    void Bump() { ++number; }
    void Add(int step) { number += step; }
    // Adds once as soon as it starts and once more in each later frame. It has no end of its own
    // and runs until it is stopped.
    Routine Count(int step) {
        for (;; co_await NextFrame())
            number += step;
    }
    Routine Idle() { co_await WaitForSeconds(100); }

    int number = 0;
    int numberAtWaking = -1;
};

// Two methods share the name Bump and differ by parameter count: without an argument number grows
// by 1, with one it grows by that argument. Messages and reflective calls pick between them that
// way.
const auto registered = Class<Probe>("Test.SceneProbe")
                            .Field("number", &Probe::number)
                            .Method("Bump", &Probe::Bump)
                            .Method("Bump", &Probe::Add);

/// Rounded, so that a row reads as the result it expects.
std::string Text(Vector3 v) {
    // Values near zero become exactly zero, as a small negative one such as -0.004 would otherwise
    // print as "-0.00".
    const auto round = [](float value) { return std::abs(value) < 0.005f ? 0.f : value; };
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", round(v.x), round(v.y), round(v.z));
}

/// Angles in [0, 360), as the engine reports them; a full turn reads as none.
std::string Angles(Vector3 angles) {
    // An angle within 0.005 of 360 becomes 0, so 359.998 reads as 0.00 and not as 360.00.
    const auto turn = [](float angle) { return std::abs(angle - 360) < 0.005f ? 0.f : angle; };
    return Text({turn(angles.x), turn(angles.y), turn(angles.z)});
}

// Mixes spaces: position and rotation are in the world, the scale is local. A reparented object
// can therefore keep its place and still show another size.
std::string Pose(const Ref<Transform>& transform) {
    return fmt::format("{} at {} turned {} sized {}", transform->Parent() ? transform->Parent()->Name() : "root",
                       Text(transform->Position()), Angles(transform->EulerAngles()), Text(transform->LocalScale()));
}

std::string Names(const std::vector<Ref<Transform>>& transforms) {
    return fmt::format("{}", fmt::join(ArrayUtils::SelectArray(transforms, &Transform::Name), " "));
}

class SceneHelpersTest : public Testing::EngineTest {
protected:
    // These members initialise in the order they are declared, and each one uses those before it,
    // so the order must stay. The object b is inactive and C lies under it, which lets the tests
    // separate a walk over everything from one over active objects. Z is spawned before b, so
    // sorting by name has something to change.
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
    // A transform's own name is part of the path even when it is also given as the root.
    // IsParentOf, in contrast, does not count a transform as its own parent.
    EXPECT_EQ(GetPath(c, c), "/C");
    EXPECT_TRUE(IsParentOf(top, c) && !IsParentOf(c, c) && !IsParentOf(c, top));
    EXPECT_THAT(ToVector(GetParents(c)), ElementsAre(b, top));
    SortChildrenByName(top);
    // Sorting ignores case: by character code "Z" would come before "b". The name search below
    // ignores case too, finding b for "B".
    EXPECT_THAT(ArrayUtils::SelectArray(GetChildren(top), &Transform::Name), ElementsAre("b", "Z"));
    EXPECT_EQ(ComponentUtils::FindByName(GetChildren(top), "B"), b);
    EXPECT_THAT(ToVector(GameObjectUtils::GetParentComponents<Probe>(c->GetGameObject())), ElementsAre(probe));
    // C has no probe yet, so the search climbs past b to the one on A. Once C has its own, that
    // one is found first.
    EXPECT_EQ(ComponentUtils::GetComponentInHierarchy<Probe>(c), probe);
    const auto own = c->GetGameObject()->AddComponent<Probe>();
    EXPECT_EQ(ComponentUtils::GetComponentInHierarchy<Probe>(c), own) << "its own object counts, active or not";
    EXPECT_EQ(ComponentUtils::FindByName(GetChildren(top), "C"), nullptr) << "only the given objects are searched";

    int pairs = 0;
    for (const auto& outer : SceneUtils::FindSceneComponents<Transform>()) {
        for (const auto& root : SceneUtils::GetRootGameObjects())
            pairs += outer->IsChildOf(root->GetTransform());
    }
    // A transform counts as a child of itself and lies under one root, so the sum equals the
    // number of transforms: A, Z, b and C, the inactive ones included.
    EXPECT_EQ(pairs, 4);
}

TEST_F(SceneHelpersTest, PosesChangeOnlyBeyondTheTolerance) {
    using namespace TransformUtils;
    // A shift of 0.0005 lies within the default tolerance, so the call reports no change.
    EXPECT_FALSE(ChangeLocalPosition(c, {0.0005f, 0, 0}));
    EXPECT_TRUE(ChangeLocalPosition(c, {1, -1, 0}));
    EXPECT_EQ(c->LocalPosition(), Vector3(1, -1, 0));
    CopyLossyScale(c, GameObject::Create()->GetTransform());
    // The copied world scale is 1, and C hangs below A's scale of (2, 2, 4), so its local scale
    // has to be 1/2, 1/2 and 1/4.
    EXPECT_EQ(c->LocalScale(), Vector3(0.5f, 0.5f, 0.25f));

    // Cloning a component copies its whole game object. The clone goes under C with a neutral
    // local position and scale, not with A's (1, 0, 0) and (2, 2, 4).
    const auto copy = GameObjectUtils::CloneTo(probe, c)->GetTransform();
    EXPECT_EQ(copy->Parent(), c);
    EXPECT_EQ(copy->LocalPosition(), Vector3::Zero);
    EXPECT_EQ(copy->LocalScale(), Vector3::One);
}

TEST_F(SceneHelpersTest, PosesAreResetCopiedAndChangedBeyondTheTolerance) {
    using namespace TransformUtils;
    // t is a root at (3, 3, 3), rolled 45 degrees, of scale 3. q lies under p at (0, 5, 0), which is turned 90
    // degrees and of scale 2, so q is at (0, 5, -2) in the world.
    using Run = std::function<std::string(const Ref<Transform>& t, const Ref<Transform>& q)>;
    const auto change = [](bool changed, Vector3 now) { return fmt::format("{} {}", changed, Text(now)); };
    // Moving t under P without touching its scale keeps its size in the world, so the local scale
    // becomes 3 / 2 = 1.5. The PRS forms set or copy the local scale as well: from q they take 1,
    // not its world scale of 2. AssignFrom also takes over the parent, so q becomes a root when t
    // is its source.
    const std::pair<Run, std::string> cases[] = {
        {[](auto& t, auto&) { return Pose(ResetPR(t)); }, "root at (0.00, 0.00, 0.00) turned (0.00, 0.00, 0.00) "
                                                          "sized (3.00, 3.00, 3.00)"},
        {[](auto& t, auto& q) { return Pose(ResetPR(t, q->Parent())); },
         "P at (0.00, 5.00, 0.00) turned (0.00, 90.00, 0.00) sized (1.50, 1.50, 1.50)"},
        {[](auto& t, auto& q) { return Pose(ResetPRS(t, q->Parent())); },
         "P at (0.00, 5.00, 0.00) turned (0.00, 90.00, 0.00) sized (1.00, 1.00, 1.00)"},
        {[](auto& t, auto& q) { return Pose(AssignPRFrom(t, q)); },
         "root at (0.00, 5.00, -2.00) turned (0.00, 90.00, 0.00) sized (3.00, 3.00, 3.00)"},
        {[](auto& t, auto& q) { return Pose(AssignPRSFrom(t, q)); },
         "root at (0.00, 5.00, -2.00) turned (0.00, 90.00, 0.00) sized (1.00, 1.00, 1.00)"},
        {[](auto& t, auto& q) { return Pose(AssignFrom(t, q)); },
         "P at (0.00, 5.00, -2.00) turned (0.00, 90.00, 0.00) sized (1.00, 1.00, 1.00)"},
        {[](auto& t, auto& q) { return Pose(AssignFrom(q, t)); },
         "root at (3.00, 3.00, 3.00) turned (0.00, 0.00, 45.00) sized (3.00, 3.00, 3.00)"},
        {[](auto&, auto& q) {
             const Ref<Transform> p = q->Parent();
             // The rotation is built as the parent's followed by 30 degrees about x. Taking the
             // parent's part off again has to leave those 30 degrees.
             return Angles(InverseRotation(p, p->Rotation() * Quaternion::Euler(30, 0, 0)).EulerAngles());
         },
         "(30.00, 0.00, 0.00)"},
        {[](auto&, auto& q) {
             const Ref<Transform> p = q->Parent();
             // The same check with Euler angles in place of a quaternion. In the row after it, a
             // world rotation of zero seen from a parent turned 90 degrees is -90, reported as
             // 270.
             return Angles(InverseTransformEulerAngles(p, (p->Rotation() * Quaternion::Euler(30, 0, 0)).EulerAngles()));
         },
         "(30.00, 0.00, 0.00)"},
        {[](auto&, auto& q) { return Angles(InverseTransformEulerAngles(q->Parent(), Vector3::Zero)); },
         "(0.00, 270.00, 0.00)"},
        {[&](auto& t, auto&) { return change(ChangePosition(t, {3.0005f, 3, 3}), t->Position()); },
         "false (3.00, 3.00, 3.00)"},
        {[&](auto& t, auto&) { return change(ChangePosition(t, {4, 2, 3}), t->Position()); },
         "true (4.00, 2.00, 3.00)"},
        {[&](auto& t, auto&) { return change(ChangePosition(t, {3.5f, 3, 3}, 1), t->Position()); },
         "false (3.00, 3.00, 3.00)"},
        {[&](auto&, auto& q) { return change(ChangePosition(q, {0, 5, -2}), q->LocalPosition()); },
         "false (1.00, 0.00, 0.00)"},
        {[&](auto&, auto& q) { return change(ChangePosition(q, {0, 5, 0}), q->LocalPosition()); },
         "true (0.00, 0.00, 0.00)"},
        {[&](auto&, auto& q) { return change(ChangeAngles(q, {0, 90, 0}), q->LocalEulerAngles()); },
         "false (0.00, 0.00, 0.00)"},
        {[&](auto&, auto& q) { return change(ChangeAngles(q, Vector3::Zero), q->LocalEulerAngles()); },
         "true (0.00, 270.00, 0.00)"},
        {[&](auto& t, auto&) { return change(ChangeAngles(t, {0, 0, 45.0005f}), t->EulerAngles()); },
         "false (0.00, 0.00, 45.00)"},
        {[&](auto&, auto& q) { return change(ChangeLocalAngles(q, Vector3::Zero), q->EulerAngles()); },
         "false (0.00, 90.00, 0.00)"},
        {[&](auto&, auto& q) { return change(ChangeLocalAngles(q, {0, 90, 0}), q->EulerAngles()); },
         "true (0.00, 180.00, 0.00)"},
        {[&](auto&, auto& q) { return change(ChangeLocalScale(q, {1, 1, 1.0005f}), q->LocalScale()); },
         "false (1.00, 1.00, 1.00)"},
        {[&](auto&, auto& q) { return change(ChangeLocalScale(q, {1.5f, 1, 1}, 1), q->LocalScale()); },
         "false (1.00, 1.00, 1.00)"},
        {[&](auto&, auto& q) { return change(ChangeLocalScale(q, {1, 2, 0}), q->LocalScale()); },
         "true (1.00, 2.00, 0.00)"},
        {[](auto& t, auto& q) {
             std::vector<Ref<Transform>> list{t};
             // Children are appended to what the list already holds, so T stays in front of Q.
             GetChildren(q->Parent(), list);
             return Names(list);
         },
         "T Q"},
        {[](auto&, auto& q) {
             const Ref<Transform> p = q->Parent();
             std::vector<Ref<Transform>> visited;
             // R is added to the parent while Q is being visited, and the walk still reaches it.
             // Children that a visitor appends are therefore visited too.
             ForEachChildren(p, [&](const Ref<Transform>& child) {
                 visited.push_back(child);
                 if (child == q)
                     GameObject::Create("R")->GetTransform()->SetParent(p);
             });
             return Names(visited);
         },
         "Q R"},
    };
    for (const auto& entry : cases) {
        // Built anew for each row, since rows move, reparent or rescale these objects and must not
        // see what an earlier row did.
        const auto p = Spawn(R"({"name": "P", "position": [0, 5, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
            "children": [{"name": "Q", "position": [1, 0, 0]}]})");
        const auto t = Spawn(R"({"name": "T", "position": [3, 3, 3], "rotation": [0, 0, 45], "scale": [3, 3, 3]})");
        EXPECT_EQ(entry.first(t->GetTransform(), p->GetTransform()->Find("Q")), entry.second)
            << "case " << &entry - cases;
        DestroyImmediate(p);
        DestroyImmediate(t);
    }
}

TEST_F(SceneHelpersTest, ObjectsAreActivatedFilledAndMessagedOnlyWhereAsked) {
    using namespace GameObjectUtils;
    // g is active and on layer 5; h is inactive, with i under it; j carries a probe, as g does.
    using Run =
        std::function<std::string(const Ref<GameObject>& g, Ref<GameObject> h, Ref<GameObject> i, Ref<GameObject> j)>;
    // A destroyed Ref tests as false, so j is reported as gone instead of being asked for its
    // component.
    const auto numbers = [](const Ref<GameObject>& g, const Ref<GameObject>& j) {
        return fmt::format("g {} j {}", g->GetComponent<Probe>()->number,
                           j ? std::to_string(j->GetComponent<Probe>()->number) : "gone");
    };
    const std::pair<Run, std::string> cases[] = {
        {[](auto& g, auto h, auto i, auto) {
             return fmt::format("{} {} {}", GetActive(g), GetActive(h), GetActive(i));
         },
         "true false false"},
        {[](auto&, auto, auto, auto) { return fmt::format("{}", GetActive(nullptr)); }, "false"},
        {[](auto&, auto, auto, auto j) {
             DestroyImmediate(j);
             return fmt::format("{}", GetActive(j));
         },
         "false"},
        {[](auto&, auto h, auto i, auto) { return fmt::format("{} {}", ChangeActive(h, false), GetActive(i)); },
         "false false"},
        {[](auto&, auto h, auto i, auto) { return fmt::format("{} {}", ChangeActive(h, true), GetActive(i)); },
         "true true"},
        {[](auto&, auto, auto i, auto) { return fmt::format("{} {}", ChangeActive(i, true), GetActive(i)); },
         "false false"},
        {[](auto& g, auto, auto, auto j) { return fmt::format("{} {}", ChangeActive(g, false), GetActive(j)); },
         "true false"},
        {[](auto& g, auto, auto, auto j) {
             // The second mask holds layers 4 and 6, the neighbours of G's layer 5, and so does
             // not contain it. J does not inherit its parent's layer when spawned, so it is not in
             // layer 5 either.
             return fmt::format("{} {} {}", InLayer(g, LayerMask::Of(5)), InLayer(g, LayerMask::Of(4).value | 1 << 6),
                                InLayer(j, LayerMask::Of(5)));
         },
         "true false false"},
        {[](auto& g, auto, auto, auto) {
             // The new child takes G's layer 5 and a neutral local pose, although G itself is
             // moved, turned and scaled.
             const Ref<GameObject> seat = CreateChild(g, "Seat");
             const Ref<Transform> pose = seat->GetTransform();
             return fmt::format("{} under {} on {} at {} turned {} sized {}", seat->Name(), pose->Parent()->Name(),
                                seat->Layer(), Text(pose->LocalPosition()), Angles(pose->LocalEulerAngles()),
                                Text(pose->LocalScale()));
         },
         "Seat under G on 5 at (0.00, 0.00, 0.00) turned (0.00, 0.00, 0.00) sized (1.00, 1.00, 1.00)"},
        {[this](auto& g, auto h, auto, auto) {
             DestroyChildren(g);
             // Read before Step on purpose: the children are already detached here, while H is
             // destroyed only when the frame has run.
             const int left = g->GetTransform()->ChildCount();
             const bool parted = !h->GetTransform()->Parent();
             Step();
             return fmt::format("{} {} {}", left, parted, ObjectUtils::IsDestroyed(h));
         },
         "0 true true"},
        {[&](auto& g, auto, auto, auto j) {
             SendToReceiverOrSelf(g, j, "Bump");
             return numbers(g, j);
         },
         "g 0 j 1"},
        {[&](auto& g, auto, auto, auto j) {
             SendToReceiverOrSelf(g, nullptr, "Bump");
             return numbers(g, j);
         },
         "g 1 j 0"},
        {[&](auto& g, auto, auto, auto j) {
             DestroyImmediate(j);
             // A destroyed receiver counts as no receiver, so the message goes to g itself.
             SendToReceiverOrSelf(g, j, "Bump");
             return numbers(g, j);
         },
         "g 1 j gone"},
        {[&](auto& g, auto, auto, auto j) {
             SendToReceiverOrSelf(g, j, "");
             SendToReceiverOrSelf(g, j, "", 4);
             return numbers(g, j);
         },
         "g 0 j 0"},
        {[&](auto& g, auto, auto, auto j) {
             // The argument selects the one-parameter Bump: j grows by 5, and with no receiver in
             // the second call g grows by 2.
             SendToReceiverOrSelf(g, j, "Bump", 5);
             SendToReceiverOrSelf(g, nullptr, "Bump", 2);
             return numbers(g, j);
         },
         "g 2 j 5"},
    };
    for (const auto& entry : cases) {
        const auto g = Spawn(R"({"name": "G", "layer": 5, "position": [1, 2, 3], "rotation": [0, 30, 0],
            "scale": [2, 2, 4], "components": [{"type": "Test.SceneProbe"}], "children": [
            {"name": "H", "active": false, "children": [{"name": "I"}]},
            {"name": "J", "components": [{"type": "Test.SceneProbe"}]}]})");
        const auto part = [&](std::string_view path) { return g->GetTransform()->Find(path)->GetGameObject(); };
        EXPECT_EQ(entry.first(g, part("H"), part("H/I"), part("J")), entry.second) << "case " << &entry - cases;
        DestroyImmediate(g);
    }
}

TEST_F(SceneHelpersTest, LayersChangeSelectively) {
    using namespace GameObjectUtils;
    // Lists the layers in hierarchy order: A, Z, b, C. The last two are inactive.
    const auto layers = [&] { return ArrayUtils::SelectArray(a->Hierarchy(), &GameObject::Layer); };
    LayerMask::NameLayer(20, "Kept");
    // With false, inactive objects are skipped, so A and Z move to layer 20 while b and C keep 0.
    ChangeLayer(a, AnyLayer, 20, false);
    EXPECT_THAT(layers(), ElementsAre(20, 20, 0, 0));
    // Objects on a layer named in the list are left alone, so A and Z stay on 20. A name that no
    // layer has, such as "Unknown", does no harm.
    SetChildrenLayer(a, 3, true, {"Unknown", "Kept"});
    EXPECT_THAT(layers(), ElementsAre(20, 20, 3, 3));
    // The reverse form changes objects that are not on layer 3: A and Z go from 20 to 4, b and C
    // stay.
    ChangeLayerReverse(a, 3, 4, true);
    EXPECT_THAT(layers(), ElementsAre(4, 4, 3, 3));
}

TEST_F(SceneHelpersTest, ACopyIsSetUpBeforeItWakesAndAFailureRestoresTheTemplate) {
    const auto copy = ComponentUtils::Instantiate(probe, [](const Ref<Probe>& made) { made->number = 9; });
    // Awake already saw the 9, so the callback ran before the copy woke.
    EXPECT_EQ(copy->numberAtWaking, 9);
    // The callback's exception reaches the caller. Afterwards the template is active, and the
    // search below finds no probe from the failed copy.
    EXPECT_THROW(GameObjectUtils::Instantiate(a, [](const auto&) { throw IoError("failed"); }), IoError);
    EXPECT_TRUE(a->ActiveSelf());
    Step();
    EXPECT_THAT(ToVector(SceneUtils::FindSceneComponents<Probe>()), testing::UnorderedElementsAre(probe, copy));

    copy->GetGameObject()->SetName("Copy");
    copy->SetEnabled(false);
    // The target comes first: values go from copy into probe. The listed "enabled" is left out, so
    // probe stays enabled although copy is not, and the object's name is not carried over either.
    // The log names the field that changed, with its old and new value.
    ComponentUtils::CopyComponentFrom(probe, copy, true, {"enabled"});
    EXPECT_THAT(TakeInfos(), ElementsAre("Change field number value from 0 to 9"));
    EXPECT_TRUE(probe->number == 9 && probe->Enabled() && a->Name() == "A");
}

TEST_F(SceneHelpersTest, DestructionDetachesAtOnceAndEndsWithTheFrame) {
    a->SetLayer(3);
    Ref<GameObject> child = b->GetGameObject();
    // The variable child is replaced by a new object with the old name and the parent's layer. The
    // old one, still held by b, has lost its parent but lives until the frame ends.
    GameObjectUtils::RecreateChild(a, child);
    EXPECT_TRUE(child->Name() == "b" && child->Layer() == 3 && child->GetTransform()->Parent() == top);
    EXPECT_TRUE(b && !b->Parent());
    Ref<Transform> fresh;
    // An empty Ref has no name to take over, so the new object is called "child".
    TransformUtils::RecreateChild(top, fresh);
    EXPECT_EQ(fresh->Name(), "child");

    // With false the children are not detached, so Z, the new b and "child" are still counted
    // until Step has destroyed them.
    TransformUtils::DestroyChildren(top, false);
    GameObjectUtils::ClearComponents(a);
    EXPECT_EQ(top->ChildCount(), 3);
    Step();
    EXPECT_EQ(top->ChildCount(), 0);
    // Clearing removes the probe but leaves the transform.
    EXPECT_THAT(a->Components(), ElementsAre(top));
    EXPECT_TRUE(ObjectUtils::IsDestroyed(b) && ObjectUtils::IsNull(b));
    // The Ref itself is emptied along with the destruction, so top reads as neither assigned nor
    // destroyed. Compare b above, which still refers to a destroyed object.
    ComponentUtils::DestroyGameObjectRef(top);
    EXPECT_FALSE(ObjectUtils::IsAssigned(top) || ObjectUtils::IsDestroyed(top));
}

TEST_F(SceneHelpersTest, TheFirstInstanceWinsItsSlot) {
    using namespace ScriptletUtils;
    Ref<Probe> slot;
    // Fills the empty slot and moves the probe's object to the persistent scene. Asking again for
    // the same probe gives false because the slot is taken, but the probe is kept.
    EXPECT_TRUE(CheckGlobalInstance(probe.Get(), slot));
    EXPECT_FALSE(CheckInstance(probe, slot));
    EXPECT_EQ(a->GetScene(), SceneManager::PersistentScene());
    const auto duplicate = GameObject::Create()->AddComponent<Probe>();
    EXPECT_FALSE(CheckInstance(duplicate, slot));
    // A refused duplicate is switched off at once and destroyed with the frame, while the holder
    // of the slot survives.
    EXPECT_FALSE(duplicate->GetGameObject()->ActiveSelf());
    Step();
    EXPECT_TRUE(slot && !duplicate);

    // A slot whose instance was destroyed counts as free again.
    DestroyImmediate(probe);
    const auto nested = c->GetGameObject()->AddComponent<Probe>();
    // A Transform is no Probe, so it is refused and the slot stays free, as the next call shows.
    // In this form the slot is filled through the callback.
    EXPECT_FALSE(CheckInstance(c, slot, [&](const Ref<Probe>& made) { slot = made; }));
    EXPECT_TRUE(CheckGlobalInstance(nested, slot, [&](const Ref<Probe>& made) { slot = made; }));
    EXPECT_EQ(slot, nested);
    const auto late = GameObject::Create()->AddComponent<Probe>();
    EXPECT_FALSE(CheckGlobalInstance(late, slot, [&](const Ref<Probe>& made) { slot = made; }));
    EXPECT_EQ(slot, nested);
    // The persistent scene is for the winner: the refused object is not moved there.
    EXPECT_NE(late->GetGameObject()->GetScene(), SceneManager::PersistentScene());
    EXPECT_THAT(TakeWarnings(), IsEmpty());
}

TEST_F(SceneHelpersTest, RoutinesStopByTheirMethod) {
    const Routine idle = ScriptletUtils::StartCoroutine(probe, &Probe::Idle);
    // The first step runs inside the call and adds 100. Restarting stops that routine and adds 1
    // at once, and two frames add 1 each, giving 103. The frame after the stop adds nothing.
    ScriptletUtils::StartCoroutine(probe.Get(), &Probe::Count, 100);
    ScriptletUtils::RestartCoroutine(probe, &Probe::Count, 1);
    Step(2);
    ScriptletUtils::StopCoroutine(probe, &Probe::Count);
    Step();
    EXPECT_EQ(probe->number, 103);
    // Stopping by method ends the routines of Count and leaves the other one running.
    EXPECT_TRUE(idle.IsRunning());
}

TEST_F(SceneHelpersTest, WaitsEndInTheirFrame) {
    using namespace ScriptletUtils;
    const auto say = [](const char* text) { return [text] { Log::Info(text); }; };
    // With a time of 0 the callback runs within the call, before any Step. The next wait, of one
    // and a half frames, is over in the second frame.
    WaitTime(probe, 0, say("at once"));
    WaitTime(probe, 1.5f * FrameSeconds, say("later"));
    WaitCoroutine(probe, Routine(), say("no routine"));
    const Routine two = WaitFrames(probe, 2, say("two"));
    // Runs for as long as number is 0, so setting it to 1 further down is what releases it.
    const Routine held = WaitWhile(probe, [](const Ref<Probe>& self) { return self->number == 0; }, say("released"));
    // The parallel routine needs both parts. As two ends in the second frame and held in the
    // third, "all" appears in the third, right after "released".
    WaitCoroutine(probe, ParallelCoroutines(probe, {held, two}), say("all"));
    ScriptletUtils::WaitForEndOfFrame(probe, say("end"));
    const TaskSource<> source;
    const Routine polling = probe->StartCoroutine(ConvertUtils::ToIEnumerator(source.GetTask()));
    // The empty routine in the list is passed over, so the chain lasts as long as polling does.
    const Routine chain = probe->StartCoroutine(ConvertUtils::ToIEnumerator(std::vector{Routine(), polling}));
    EXPECT_THAT(TakeInfos(), ElementsAre("at once"));
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("no routine", "end"));
    Step();
    // Both fall into the second frame, and the check fixes no order between them.
    EXPECT_THAT(TakeInfos(), testing::UnorderedElementsAre("two", "later"));
    EXPECT_TRUE(chain.IsRunning());
    probe->number = 1;
    // A cancelled task counts as finished, so polling and the chain waiting on it end in the next
    // frame.
    source.Cancel();
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("released", "all"));
    EXPECT_FALSE(chain.IsRunning());
}

TEST_F(SceneHelpersTest, AdaptedRoutinesEndWithWhatTheyWaitFor) {
    using ConvertUtils::ToIEnumerator;
    int calls = 0;
    const Routine called = probe->StartCoroutine(ToIEnumerator(Callback<>([&] { ++calls; })));
    EXPECT_TRUE(calls == 1 && !called.IsRunning()) << "called and ended in the first step";
    const Routine two = ScriptletUtils::WaitFrames(probe, 2, {});
    const Routine afterTwo = probe->StartCoroutine(ToIEnumerator(two));
    AddContent("Note", "text", ".txt");
    const AnyContentHandle load = Content::Load<TextAsset>("Note");
    // The rest of the test needs a load that is still under way, so it stops here if the load is
    // already done.
    ASSERT_FALSE(load.IsDone());
    const Routine loading = probe->StartCoroutine(ToIEnumerator(load));
    EXPECT_TRUE(loading.IsRunning());
    // An empty callback, routine or handle gives nothing to wait for, so these end within
    // StartCoroutine.
    for (const Routine& empty :
         {probe->StartCoroutine(ToIEnumerator(Callback<>())), probe->StartCoroutine(ToIEnumerator(Routine())),
          probe->StartCoroutine(ToIEnumerator(AnyContentHandle()))})
        EXPECT_FALSE(empty.IsRunning());

    for (int frame = 0; two.IsRunning(); ++frame, Step()) {
        // Two should have ended by then. The bound turns a wait that does not end into a failure
        // instead of an endless loop.
        ASSERT_LT(frame, 3);
        EXPECT_TRUE(afterTwo.IsRunning());
        EXPECT_EQ(loading.IsRunning(), !load.IsDone());
    }
    // The waiting routine may need one more frame to notice that two has ended.
    EXPECT_TRUE(StepUntil([&] { return !afterTwo.IsRunning(); }, 1));
    EXPECT_TRUE(StepUntil([&] { return !loading.IsRunning(); }));
    EXPECT_TRUE(load.IsDone());
    EXPECT_EQ(calls, 1);
}

TEST_F(SceneHelpersTest, ProgressFollowsItsOwnClock) {
    // At scale 0 game time stands still, so the routine on game time stays running however many
    // frames pass.
    Time::SetTimeScale(0);
    std::vector<float> progress;
    ScriptletUtils::StartRealTimeUpdate(probe, 1.5f * FrameSeconds, [&](float value) { progress.push_back(value); });
    const Routine paused = ScriptletUtils::StartGameTimeUpdate(probe, FrameSeconds, [](float) {});
    Step(5);
    // A frame is 1 / 1.5 = 2/3 of the duration. The second frame passes the end and is held at 1,
    // and 1 is reported once more, after which the remaining frames add nothing.
    EXPECT_THAT(progress, ElementsAre(0, testing::FloatNear(2 / 3.f, 1e-4f), 1, 1));
    EXPECT_TRUE(paused.IsRunning());
}

TEST_F(SceneHelpersTest, GraphsCallTheShortFormsOfTheHelpers) {
    const auto call = [](std::string_view type, std::string_view name, std::vector<Value> arguments) {
        // The number of arguments picks the form. If none fits, the failure is noted and an empty
        // value returned, so the null method is not used.
        const Member* method = Type::Find(type)->FindMethod(name, arguments.size());
        EXPECT_NE(method, nullptr) << name << " with " << arguments.size();
        return method ? method->Invoke({}, arguments) : Value();
    };
    const Ref<GameObject> z = top->Find("Z")->GetGameObject();
    EXPECT_EQ(call("Quarnel.TransformUtils", "GetPath", {c}), Value("/A/b/C"));
    call("Quarnel.TransformUtils", "SortChildrenByName", {top});
    EXPECT_EQ(Names(top->Children()), "b Z");
    EXPECT_EQ(call("Quarnel.TransformUtils", "ChangePosition", {top, Vector3(1, 0.0005f, 0)}), Value(false));
    EXPECT_EQ(call("Quarnel.TransformUtils", "ChangeLocalPosition", {c, Vector3(0, 2, 0)}), Value(true));
    EXPECT_EQ(call("Quarnel.TransformUtils", "ChangeLocalScale", {top, Vector3::One}), Value(true));
    // C is 2 above A in local terms, and A's scale is 1 by now, so the height is 2. With A's
    // former scale it would have been 4.
    EXPECT_EQ(Pose(c), "b at (1.00, 2.00, 0.00) turned (0.00, 0.00, 0.00) sized (1.00, 1.00, 1.00)");
    std::string visited;
    call("Quarnel.TransformUtils", "ForEachChildren",
         {top, Value::Of(Callback<Ref<Transform>>([&](const Ref<Transform>& child) { visited += child->Name(); }))});
    EXPECT_EQ(visited, "bZ");

    call("Quarnel.GameObjectUtils", "SetChildrenLayer", {a, 5, false});
    // After the sort the order is A, b, C, Z. With false the inactive b and C keep layer 0.
    EXPECT_THAT(ArrayUtils::SelectArray(a->Hierarchy(), &GameObject::Layer), ElementsAre(5, 0, 0, 5));
    call("Quarnel.GameObjectUtils", "SendToReceiverOrSelf", {z, Value(), "Bump"});
    // Z has no probe, so the message it sent to itself in the call above had no effect, and number
    // reaches 1 through this one.
    call("Quarnel.GameObjectUtils", "SendToReceiverOrSelf", {z, a, "Bump"});
    EXPECT_EQ(probe->number, 1);

    const Value copy = call("Quarnel.ObjectUtils", "Clone", {a});
    const Value placed = call("Quarnel.ObjectUtils", "Clone", {a, Vector3(0, 3, 0), Quaternion::Euler(0, 90, 0)});
    EXPECT_EQ(copy.As<Ref<GameObject>>()->GetTransform()->Position(), top->Position());
    EXPECT_EQ(Pose(placed.As<Ref<GameObject>>()->GetTransform()),
              "root at (0.00, 3.00, 0.00) turned (0.00, 90.00, 0.00) sized (1.00, 1.00, 1.00)");
    // The roots are A and its two clones.
    EXPECT_EQ(ToVector(call("Quarnel.SceneUtils", "GetRootGameObjects", {}).As<Ref<List>>()->Items()).size(), 3);
    const auto beforeWaking = [](const Ref<GameObject>& made) { made->GetComponent<Probe>()->number = 7; };
    const Value woken =
        call("Quarnel.GameObjectUtils", "Instantiate", {a, Value::Of(Callback<Ref<GameObject>>(beforeWaking))});
    EXPECT_EQ(woken.As<Ref<GameObject>>()->GetComponent<Probe>()->numberAtWaking, 7);
    call("Quarnel.ScriptletUtils", "WaitFrames", {probe, 1, Value::Of(Callback<>([] { Log::Info("waited"); }))});

    EXPECT_THAT(TakeInfos(), IsEmpty());
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("waited"));
    call("Quarnel.ComponentUtils", "DestroyGameObject", {copy.As<Ref<GameObject>>()->GetComponent<Probe>()});
    call("Quarnel.TransformUtils", "DestroyChildren", {b});
    call("Quarnel.ComponentUtils", "DestroyGameObject", {z->GetTransform()});
    EXPECT_EQ(b->ChildCount(), 0) << "detached at once";
    EXPECT_EQ(Names(top->Children()), "b");
    // Puts the four answers into one word in the order of the questions. Between the request and
    // the end of the frame a copy reads "ynyn": assigned, not yet destroyed, alive, not null.
    // Afterwards it reads "yyny", as the reference stays assigned to something destroyed.
    const auto answers = [&](const Value& object) {
        std::string text;
        for (const char* question : {"IsAssigned", "IsDestroyed", "IsAlive", "IsNull"})
            text += call("Quarnel.ObjectUtils", question, {object}).As<bool>() ? "y" : "n";
        return text;
    };
    EXPECT_EQ(answers(copy), "ynyn");
    Step();
    EXPECT_EQ(answers(copy), "yyny");
    EXPECT_EQ(answers(Value()), "nnny");
    EXPECT_TRUE(ObjectUtils::IsDestroyed(c));
}

} // namespace
} // namespace Quarnel
