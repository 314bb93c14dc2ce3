/*
 * Spawns small components from JSON and checks what they leave behind: names registered in the
 * variables store, objects moved to another scene, deleted settings, a changed height. One test
 * runs a graph node over a table of cases, and the last calls a random pick directly. Failures are
 * taken and compared like results, since a reported error is the expected outcome of some cases.
 */
#include "appcore/components/array_utils.h"
#include "appcore/variables/variables_storage_center.h"
#include "engine/settings/settings.h"
#include "engine/ui/toggle.h"
#include "support/engine_test.h"

#include <set>

namespace Ostwick::ApplicationCore {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using SmallComponentsTest = Testing::EngineTest;

// Keys are joined with dots along the parents. B sits under a (root) and the system element S,
// which is skipped, so it becomes a.b and not a.s.b. C takes over the key of S in place of its own
// and becomes a.s. D has no key and must not be registered.
TEST_F(SmallComponentsTest, TutorialPathsSkipSystemElementsButMayBorrowTheirKeys) {
    const auto root =
        Spawn(R"({"components": [{"type": "Ostwick.ApplicationCore.TutorialElement", "_key": "a"}], "children": [
        {"name": "S", "components": [{"type": "Ostwick.ApplicationCore.TutorialElement", "_key": "s", "_system": true}], "children": [
            {"name": "B", "components": [{"type": "Ostwick.ApplicationCore.TutorialElement", "_key": "b", "_needFindParent": true}]},
            {"name": "C", "components": [{"type": "Ostwick.ApplicationCore.TutorialElement", "_key": "c", "_needFindParent": true,
                                          "_copyKeyFromSystemParentTutorialElement": true}]},
            {"name": "D", "components": [{"type": "Ostwick.ApplicationCore.TutorialElement"}]}]}]})");
    EXPECT_EQ(VariablesStorageCenter::GetGameObject("a"), root);
    EXPECT_EQ(VariablesStorageCenter::GetGameObject("a.b")->Name(), "B");
    const auto borrower = VariablesStorageCenter::GetGameObject("a.s");
    EXPECT_EQ(borrower->Name(), "C");
    // Its own key is the borrowed one.
    const auto element = borrower->GetComponents<Component>().back();
    // Reflection finds the member as key, although the content writes it as _key.
    EXPECT_EQ(element->GetType().FindMember("key")->Get(element).As<std::string>(), "s");
    EXPECT_FALSE(VariablesStorageCenter::IsDefined(""));

    // With nothing above it, an element keeps its own key and has no parent.
    const auto lone = Spawn(R"({"name": "Lone", "components": [{"type": "Ostwick.ApplicationCore.TutorialElement",
        "_key": "lone", "_needFindParent": true, "_copyKeyFromSystemParentTutorialElement": true}]})");
    EXPECT_EQ(VariablesStorageCenter::GetGameObject("lone"), lone);
}

TEST_F(SmallComponentsTest, ATutorialElementThatIsItsOwnParentIsAnError) {
    Spawn(R"({"name": "A", "components": [
        {"type": "Ostwick.ApplicationCore.TutorialElement", "_key": "a", "_parentTutorialElement": {"object": "A"}}]})");
    // An element that names itself as parent must end in one reported failure, not in a search
    // without end.
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("circle")));
}

TEST_F(SmallComponentsTest, TheActiveToggleNodeGivesTheFirstThatIsOn) {
    struct Case {
        /// The "toggleGroup" input; none leaves it unconnected.
        const char* group;
        /// The toggles of A, B and C that are on. The group is disabled, so that more than one can be.
        std::string_view on;
        const char* expected;
        const char* failure;
    };
    // With B and C on, the order of the children decides, so B is given. A null group and an
    // unconnected input fail with different messages, and in both cases toggle A is on but must
    // not be found.
    const Case cases[] = {
        {R"({"from": "this.self"})", "BC", "B", nullptr},
        {R"({"from": "this.self"})", "C", "C", nullptr},
        {R"({"from": "this.self"})", "", nullptr, "ToggleGroupGetActiveToggle: activeTogglesArray.Length == 0"},
        {"null", "A", nullptr, "ToggleGroupGetActiveToggle: toggleGroup == null"},
        {nullptr, "A", nullptr, "The input \"toggleGroup\" of ToggleGroupGetActiveToggle \"get\" has no value"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.group ? test.group : "unconnected");
        std::vector<std::string> toggles;
        for (const char name : std::string_view("ABC")) {
            toggles.push_back(fmt::format(
                R"({{"name": "{}", "components": [{{"type": "Zendra.Toggle", "group": {{"object": "Group"}}, "isOn": {}}}]}})",
                name, test.on.find(name) != std::string_view::npos));
        }
        const auto group = Spawn(fmt::format(
            R"({{"name": "Group", "components": [{{"type": "Zendra.ToggleGroup", "enabled": false}}], "children": [{}]}})",
            Text::Join(toggles, ",")));
        RunGraph(fmt::format(R"({{"start": {{"type": "Zendra.Start", "next": {{"trigger": "log.enter"}}}},
            "this": {{"type": "Zendra.This"}},
            "get": {{"type": "Ostwick.ApplicationCore.ToggleGroupGetActiveToggle"{}}},
            "log": {{"type": "Test.Log", "inputs": {{"value": {{"from": "get.toggle"}}}}}}}})",
                             test.group ? fmt::format(R"(, "inputs": {{"toggleGroup": {}}})", test.group) : ""),
                 group);
        Step();
        const auto expected =
            test.expected ? group->GetTransform()->Find(test.expected)->GetComponent<Toggle>() : nullptr;
        // The log node runs in the failing cases too and then prints an empty toggle, so there is
        // one entry for each case.
        EXPECT_THAT(TakeInfos(), ElementsAre(Value(expected).ToString()));
        const auto failures = TakeFailures();
        if (test.failure)
            EXPECT_THAT(failures, ElementsAre(HasSubstr(test.failure)));
        else
            EXPECT_THAT(failures, testing::IsEmpty());
        // The toggles refer to their group by the name Group, so the old one has to go before the
        // next case spawns another with that name.
        Destroy(group);
    }
}

TEST_F(SmallComponentsTest, StartUpComponentsActWhenTheyWake) {
    // Written first so that KeepboxDeleteAll has something to delete. No step follows the spawn:
    // both components must have acted by the time it returns.
    Settings::SetInt("Music", 1);
    const auto object = Spawn(R"({"components": [{"type": "Ostwick.ApplicationCore.DontDestroyOnLoadComponent"},
                                                 {"type": "Ostwick.ApplicationCore.KeepboxDeleteAll"}]})");
    EXPECT_EQ(object->GetScene(), SceneManager::PersistentScene());
    EXPECT_FALSE(Settings::HasKey("Music"));
}

TEST_F(SmallComponentsTest, AnObjectStandsOnTheGroundOfItsLayersOrKeepsItsHeight) {
    Spawn(R"({"position": [0, 1.5, 0], "components": [{"type": "Zendra.BoxCollider", "size": [4, 1, 4]}]})");
    Spawn(
        R"({"position": [0, 9, 0], "layer": "TransparentFX", "components": [{"type": "Zendra.BoxCollider", "size": [4, 1, 4]}]})");
    const auto transform = Spawn(R"({"position": [1, -7, 1], "components": [
        {"type": "Ostwick.ApplicationCore.SetPositionYByRaycast", "_layerMask": "Default", "_offsetY": 0.5}]})")
                               ->GetTransform();
    Step();
    // The lower box is centred at 1.5 and 1 high, so its top is at 2, and the offset of 0.5 gives
    // 2.5. The box at 9 is on a layer outside the mask and must not count. The object began at -7,
    // below the ground, and is still lifted onto it.
    EXPECT_LT(Vector3::Distance(transform->Position(), {1, 2.5f, 1}), 0.001f);
    // The boxes reach only from -2 to 2, so at x 10 there is no ground to find and the height of 6
    // stays.
    transform->SetPosition({10, 6, 0});
    Step();
    EXPECT_EQ(transform->Position(), Vector3(10, 6, 0));
}

TEST_F(SmallComponentsTest, RandomItemReachesEveryElement) {
    // A fixed seed makes the draws repeatable. Over 100 fair draws, the chance of missing one of
    // three numbers is negligible.
    Random::Seed(1);
    std::set<int> drawn;
    for (int draw = 0; draw < 100; ++draw)
        drawn.insert(ArrayUtils::RandomItem(std::vector{1, 2, 3}));
    EXPECT_THAT(drawn, ElementsAre(1, 2, 3));
    // An empty list gives an empty reference, not a failure.
    EXPECT_FALSE(ArrayUtils::RandomItem(std::vector<Ref<GameObject>>()));
}

} // namespace
} // namespace Ostwick::ApplicationCore
