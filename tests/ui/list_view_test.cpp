/*
 * Tests a list view that reuses its item views, keeps a selection, works with toggles and can bind
 * asynchronously. Each test loads an item template and a canvas with one list from JSON, then
 * binds strings of which each letter is one element. What the container shows is read back as such
 * a string after a frame, and listeners write to the log, whose lines give the order of events.
 * Settings are passed as JSON members, so one helper serves all configurations. Several tests let
 * a listener change the list while it is binding, since that must leave it consistent.
 */
#include "engine/graph/event_bus.h"
#include "support/ui_test.h"
#include "ui/lists/list_item_view_toggle.h"
#include "ui/lists/list_view.h"

namespace Ostwick::UI {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Drives the list with real clicks where needed; the rest goes through its own methods.
class ListViewTest : public Testing::UiTest {
protected:
    /// The settings are JSON members, each followed by a comma.
    void MakeList(const std::string& settings = "", const std::string& itemSettings = "", bool itemToggle = true) {
        // The settings go in front of the "type" member, which is why each needs its trailing
        // comma and an empty string works too.
        AddContent("Item", R"({"template": {"name": "Item", "components": [{"type": "Zendra.RectTransform"},
            {"type": "Zendra.Image"}, )" +
                               std::string(itemToggle ? R"({"type": "Zendra.Toggle"}, )" : "") +
                               R"({"type": "Zendra.ScriptMachine"}, {)" + itemSettings +
                               R"("type": "Ostwick.UI.ListItemView"}]}})");
        // One object serves as the list, the items container and the toggle group. "Junk" is a
        // child that the list did not make; it has to be gone before the letters are compared.
        SpawnCanvas(
            R"([{"name": "List", "children": [{"name": "Junk"}], "components": [{"type": "Zendra.RectTransform"},
            {"type": "Zendra.HorizontalLayoutGroup"}, {"type": "Zendra.ToggleGroup"}, {)" +
            settings + R"(
             "type": "Ostwick.UI.ListView", "_listItemPrefab": {"asset": "Item"},
             "_itemsContainer": {"object": "Canvas/List"}, "_toggleGroup": {"object": "Canvas/List"}}]}])");
        list = Find<ListView>("List");
    }

    void LogEvents() {
        // Adds to the listeners instead of replacing them. Call it late to leave earlier events
        // out of the log.
        list->OnBindItem += [](const auto&, const Value& element, int) { Log::Info("item " + element.ToString()); };
        list->OnChangeSelected +=
            [](const auto&, const Value& element, int) { Log::Info("select " + element.ToString()); };
        list->OnBindData += [] { Log::Info("done"); };
    }

    /// One element for each letter.
    void Bind(std::string_view letters, int selection = -1) {
        const Ref<List> elements = List::Of();
        for (const char letter : letters)
            elements->Add(std::string(1, letter));
        // The letters also go along as the shared data, so a test can tell which bind that data
        // came from.
        list->Bind(elements, std::string(letters), selection);
    }

    /// What the container shows once the frame has ended.
    std::string Shown() {
        // Views dropped by a bind leave the container at the end of the frame, so one has to pass
        // first.
        Step();
        std::string letters;
        for (const Ref<Transform>& child : list->GetTransform()->Children()) {
            // With one letter per element, the length so far is also the index. Names, children
            // and the list's own views must agree in order.
            EXPECT_EQ(child->Name(), "Item_" + std::to_string(letters.size()));
            EXPECT_EQ(child->GetComponent<ListItemView>(), list->ViewItems().at(letters.size()));
            letters += child->GetComponent<ListItemView>()->Data().ToString();
        }
        return letters;
    }

    // Tells the list that all its present views have their data, which an asynchronous bind waits
    // for.
    void ReportAll() {
        for (const Ref<ListItemView>& view : list->ViewItems())
            view->InitDataComplete();
    }

    Ref<ListView> list;
};

TEST_F(ListViewTest, ReusesViewsByPosition) {
    MakeList();
    Bind("ABC");
    EXPECT_EQ(Shown(), "ABC");
    const auto views = list->ViewItems();

    // Instance ids go up by one per object. If the next object has `lastId + 1`, the bind in
    // between made none.
    const int lastId = New<TextAsset>()->InstanceId();
    Bind("ABC");
    EXPECT_EQ(New<TextAsset>()->InstanceId(), lastId + 1) << "binding the same elements made an object";

    // Shrinks and grows again within one frame; the first view is kept throughout.
    Bind("D");
    Bind("EFG");
    EXPECT_EQ(Shown(), "EFG");
    EXPECT_EQ(list->ViewItems()[0], views[0]);

    // A value that is no list binds like an empty one.
    list->Bind(Value(7), Value(), 0);
    EXPECT_EQ(Shown(), "");
}

TEST_F(ListViewTest, AViewMovedOutOfTheContainerIsReusedAfterThoseInIt) {
    MakeList();
    Bind("ABC");
    Step();
    const auto views = list->ViewItems();
    const auto elsewhere = GameObject::Create()->GetTransform();
    // Moves the first view away while the list still holds it.
    views[0]->GetTransform()->SetParent(elsewhere);
    Bind("XYZ");
    // The two views still in the container come first and take X and Y; the moved one is used
    // last, for Z.
    EXPECT_THAT(list->ViewItems(), ElementsAre(views[1], views[2], views[0]));
    EXPECT_EQ(views[0]->Data(), Value("Z"));
    EXPECT_EQ(views[0]->GetListView(), list);

    // A view that nobody gave a list finds the one above it.
    const auto loose =
        RectTransform::Create("Loose", list->GetTransform())->GetGameObject()->AddComponent<ListItemView>();
    EXPECT_EQ(loose->GetListView(), list);
    const auto apart = GameObject::Create()->AddComponent<ListItemView>();
    EXPECT_FALSE(apart->GetListView());
}

TEST_F(ListViewTest, RemovesExactlyTheViewsOfRemovedElements) {
    MakeList(R"("_removeItemsByRemovedItemsInData": true,)");
    Bind("ABCDE");
    const auto views = list->ViewItems();
    // Matched by element instead of by position: C and E keep the third and fifth view. Reuse by
    // position would have kept the first two.
    Bind("CE");
    EXPECT_EQ(Shown(), "CE");
    EXPECT_THAT(list->ViewItems(), ElementsAre(views[2], views[4]));
}

TEST_F(ListViewTest, SelectsByClickOnceAndByCodeTwice) {
    MakeList();
    // Index 7 is beyond the three elements, so the first one is selected.
    Bind("ABC", 7);
    Step(2);
    EXPECT_EQ(list->GetSelectedItemData(), Value("A"));
    LogEvents();
    Click(list->ViewItems()[2]);
    list->SelectItem(1);
    // The click gives one line, the call from code two.
    EXPECT_THAT(TakeInfos(), ElementsAre("select C", "select B", "select B"));

    // Without an index the selection keeps its position: 1, which is now E.
    Bind("DE");
    EXPECT_EQ(list->GetSelectedItemData(), Value("E"));
    Bind("F");
    // One element is left, so position 1 has no view any more, and selecting it by code throws.
    EXPECT_FALSE(list->GetSelectedItemView());
    EXPECT_THROW(list->SelectItem(1), RangeError);
    // An index equal to the length is past the end too.
    Bind("F", 1);
    EXPECT_EQ(list->GetSelectedItemIndex(), 0);
    EXPECT_EQ(list->GetSelectedItemData(), Value("F"));
}

TEST_F(ListViewTest, TogglesJoinTheGroupWhenTheListTakesThemOver) {
    // Starts with the toggles out of the list's hands, so none of them has joined the group.
    MakeList(R"("_disableAutomaticTogglesControl": true,)");
    Bind("ABC", 1);
    Step(2);
    const auto views = list->ViewItems();
    const auto group = list->GetComponent<ToggleGroup>();
    for (const Ref<ListItemView>& view : views)
        EXPECT_FALSE(view->GetToggle()->Group()) << view->Index();
    // The selected item switches its own toggle on; the list switches it on again once it takes over.
    ASSERT_TRUE(views[1]->GetToggle()->IsOn());
    // Switches the toggle off without telling the item, which goes on believing that it is on.
    views[1]->GetToggle()->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(views[1]->GetToggle()->IsOn());
    // The item never saw its toggle go off, so it has nothing new to announce.
    views[1]->OnSetActive += [](const Value& on) { Log::Info("set active " + on.ToString()); };

    // Taking over puts the toggles into the group and sets the selected one right, without a "set
    // active" line.
    list->SetDisableAutomaticTogglesControl(false);
    EXPECT_THAT(TakeInfos(), IsEmpty());
    for (const Ref<ListItemView>& view : views)
        EXPECT_EQ(view->GetToggle()->Group(), group);
    EXPECT_TRUE(views[1]->GetToggle()->IsOn());
    EXPECT_FALSE(views[0]->GetToggle()->IsOn() || views[2]->GetToggle()->IsOn());
}

TEST_F(ListViewTest, OnlyAListInControlSwitchesTheSelectedToggleOnAgainAtTheEndOfABind) {
    for (const bool inControl : {true, false}) {
        Reboot();
        // The two runs differ in this setting alone.
        MakeList(inControl ? "" : R"("_disableAutomaticTogglesControl": true,)");
        // A later item's listener switches the selected toggle off.
        list->OnBindItem = [&](const auto&, const auto&, int index) {
            // Item 0 is bound and switched on by the time item 1 is announced, so this undoes the
            // selection in the middle of the bind.
            if (index == 1)
                list->ViewItems().at(0)->GetToggle()->SetIsOn(false);
        };
        Bind("AB", 0);
        // Read without a step in between, so it is the bind itself that has to restore the toggle.
        EXPECT_EQ(list->ViewItems().at(0)->GetToggle()->IsOn(), inControl) << inControl;
    }
}

TEST_F(ListViewTest, ItemsWithoutAToggleAreSelectedAllTheSame) {
    MakeList(R"("_disableAutomaticTogglesControl": true,)", "", false);
    LogEvents();
    Bind("AB", 0);
    Step(2);
    EXPECT_FALSE(list->ViewItems().at(0)->GetToggle());
    list->SetDisableAutomaticTogglesControl(false);
    list->SelectItem(1);
    // The selection is announced before the items of the bind. Without a toggle, selecting by code
    // gives one line, not two.
    EXPECT_THAT(TakeInfos(), ElementsAre("select A", "item A", "item B", "done", "select B"));
}

TEST_F(ListViewTest, SurvivesItsOwnListeners) {
    MakeList();
    // Each pair is something a listener does in the middle of a bind, and what must be shown
    // afterwards. The last one has to leave ABC, because the click at the end of the test needs a
    // third view.
    const std::pair<std::function<void()>, const char*> reactions[] = {
        {[&] { Bind("X", 0); }, "X"},
        {[&] { Bind("VWXYZ", 4); }, "VWXYZ"},
        {[&] { list->Clear(); }, ""},
        {[&] { list->SelectItem(0); }, "ABC"},
    };
    for (const auto& [react, shown] : reactions) {
        // The listener removes itself before it reacts, so the bind it starts does not set it off
        // again.
        for (ListView::ItemCallback* event : {&list->OnBindItem, &list->OnChangeSelected}) {
            *event = [&](const auto&, const auto&, int) {
                *event = nullptr;
                react();
            };
            // Has a selection, so that `OnChangeSelected` fires as well.
            Bind("ABC", 1);
            EXPECT_EQ(Shown(), shown);
            Step();
        }
    }

    // Here the click itself leads to the clicked view being cleared away.
    list->OnChangeSelected = [&](const auto&, const auto&, int) { list->Clear(); };
    Click(list->ViewItems()[2]);
    EXPECT_EQ(Shown(), "");
}

TEST_F(ListViewTest, AsynchronousBindsWaitForTheirViewsAndCoalesce) {
    MakeList(R"("_asyncSetDataItems": true,)");
    LogEvents();
    // Three binds before any view has reported. The first stays on show, the elements of the
    // second never appear, and the shared data is that of the last at once.
    Bind("AB");
    Bind("CD", 1);
    Bind("EF", 0);
    EXPECT_EQ(Shown(), "AB");
    EXPECT_EQ(list->SharedData(), Value("EF"));
    EXPECT_THAT(TakeInfos(), IsEmpty());

    // The reports let the waiting bind go through. Neither C nor D is in the log, and "done" comes
    // once for all three binds.
    ReportAll();
    EXPECT_EQ(Shown(), "EF");
    EXPECT_THAT(TakeInfos(), ElementsAre("item A", "item B", "item A", "item B", "done", "select F", "select F"));
}

TEST_F(ListViewTest, DestroyedViewsNeitherHoldABindNorAreAnnounced) {
    MakeList(R"("_asyncSetDataItems": true, "_removeAllItemsByBind": true,)");
    LogEvents();
    Bind("AB");
    // Keeps a view of the first bind. The setting makes the next bind replace all views, so this
    // one is no longer in the list when it reports.
    const auto cleared = list->ViewItems()[0];
    Bind("CD");
    cleared->InitDataComplete();
    list->ViewItems()[0]->InitDataComplete();
    // This view never reports. The bind has to end without it, and no "item D" may appear.
    Destroy(list->ViewItems()[1]->GetGameObject());
    Step(2);
    EXPECT_THAT(TakeInfos(), ElementsAre("item C", "done", "item C", "done"));

    // Destroys the list with one bind waiting for its views and another behind it; the steps show
    // that nothing still reaches for it.
    Bind("E");
    Bind("F");
    Destroy(list->GetGameObject());
    Step(2);
}

TEST_F(ListViewTest, AnAsynchronousBindStartedByAReportFinishes) {
    MakeList(R"("_asyncSetDataItems": true,)");
    list->OnBindItem = [&](const auto&, const auto&, int) {
        // Clears the handler first, so that B's own announcement does not bind once more.
        list->OnBindItem = nullptr;
        Bind("B");
    };
    Bind("A");
    // Ends the bind of A and, from within the report, starts the one of B.
    ReportAll();
    Step();
    // Attached after A is through, so the log holds the lines of B alone.
    LogEvents();
    ReportAll();
    Step();
    EXPECT_THAT(TakeInfos(), ElementsAre("item B", "item B", "done"));
}

TEST_F(ListViewTest, AFailedBindIsLoggedAndDoesNotReportItsEnd) {
    MakeList();
    // Without a container the bind cannot succeed. The failure goes to the log, not to the caller
    // as an exception, and neither an item nor the end is announced.
    list->SetContainer(nullptr);
    LogEvents();
    Bind("A");
    EXPECT_EQ(TakeFailures().size(), 1);
    EXPECT_THAT(TakeInfos(), IsEmpty());
}

TEST_F(ListViewTest, InactiveViewsQueueTheirGraphEvent) {
    // The setting and the events it must give, one line each. The first two fields are the index
    // and the element. The third is C even in the lines of A and B, and the last is True just for
    // the bind that asked for a selection.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"All", {"0 A C False", "0 B C False", "0 C C True"}}, {"OnlyLast", {"0 C C True"}}};
    for (const auto& [replay, expected] : cases) {
        Reboot();
        MakeList("", R"("_runOnChangeDataEventByOnEnableType": ")" + replay + "\",");
        // All three binds happen while the view is inactive and reuse it at position 0, so their
        // events have to wait.
        list->GetGameObject()->SetActive(false);
        Bind("A");
        Bind("B");
        Bind("C", 0);
        // The view exists only after a bind, so the handler can be registered no sooner. It still
        // gets all events, because they are held back.
        EventBus::Register(
            {"ListItemView.OnSetData", list->ViewItems()[0]->GetComponent<Machine>()},
            [](const Value& it) { Log::Info(FormatValues("{0} {1} {2} {3}", it.AsObject<List>()->Items())); });
        Step(2);
        list->GetGameObject()->SetActive(true);
        // Becoming active does not send the events at once; they come with the next frame.
        EXPECT_THAT(TakeInfos(), IsEmpty());
        Step();
        EXPECT_EQ(TakeInfos(), expected);
    }
}

TEST_F(ListViewTest, AnInstanceOfTheTemplateJoinsTheContainerButNotTheList) {
    MakeList();
    Bind("AB");
    Step();
    const auto view = list->InstantiateListItemView("C");
    ASSERT_TRUE(view);
    // The new view is a third child of the container, next to the two bound ones, yet the list
    // does not count it among its own.
    EXPECT_EQ(view->GetTransform()->Parent(), list->GetTransform());
    EXPECT_EQ(list->GetTransform()->ChildCount(), 3);
    EXPECT_THAT(list->ViewItems(), testing::Not(testing::Contains(view)));

    // Empties the template through reflection. Now no view is made, the failure is logged and the
    // container keeps its three children.
    list->GetType().FindMember("_listItemPrefab")->Set(list, Value());
    EXPECT_FALSE(list->InstantiateListItemView("D"));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("Нет префаба для элемента")));
    EXPECT_EQ(list->GetTransform()->ChildCount(), 3);
}

TEST_F(ListViewTest, AnItemWithoutAToggleGetsOneForTheScene) {
    // No toggle is given, so the component has to add one to its object itself.
    const auto bare = Spawn(R"({"components": [{"type": "Ostwick.UI.ListItemViewToggle"}]})");
    const auto added = bare->GetComponent<Toggle3D>();
    ASSERT_TRUE(added);
    const auto toggle = bare->GetComponent<ListItemViewToggle>();
    EXPECT_EQ(toggle->GetToggle3D(), added);
    toggle->SetIsOn(true);
    EXPECT_TRUE(added->IsOn());
    // A Toggle3D is found as a Toggle too, so the count shows that nothing was added twice.
    EXPECT_EQ(bare->GetComponents<Toggle>().size(), 1U);

    // With a toggle already in place, that one is used and no second is added.
    const auto placed =
        Spawn(R"({"components": [{"type": "Ostwick.UI.Toggle3D"}, {"type": "Ostwick.UI.ListItemViewToggle"}]})");
    EXPECT_EQ(placed->GetComponent<ListItemViewToggle>()->GetToggle3D(), placed->GetComponent<Toggle3D>());
    EXPECT_EQ(placed->GetComponents<Toggle>().size(), 1U);
}

} // namespace
} // namespace Ostwick::UI
