/*
 * Tests two list views, one that builds its items through callbacks and one that picks a template
 * by key. For the first, the handlers write a line to the log for each call, and the tests compare
 * those lines, so they pin the order of calls as well as their arguments. Each test takes the log
 * after an action, which empties it for the next. Destroyed views leave their container at the end
 * of a frame, hence the steps before children are compared. The keyed list is loaded from JSON and
 * dragged with pointer input.
 */
#include "support/ui_test.h"
#include "ui/company/perfect_list_view.h"
#include "ui/company/simple_list_view.h"

namespace Karvo::UI {
namespace {

using Packages::Quarnel::PerfectListView::WithAnyHeightOfTheElementsPerfectListView;
using testing::ElementsAre;

// Starts each test with three bound views for a, b and c and an empty log. The container and the
// list are member initializers, so both exist before the constructor body uses them.
class SimpleListViewTest : public Testing::EngineTest {
protected:
    SimpleListViewTest() {
        // A child that the list did not make. Setting the container has to remove it, or the later
        // comparisons of children and views would fail.
        GameObject::Create("Placeholder")->GetTransform()->SetParent(container);
        list->MakeItem = [this](int index, const Value& element) {
            Log::Info(Format("make {0}{1}", index, element));
            Ref<Transform> view = GameObject::Create()->GetTransform();
            view->SetParent(container);
            return view;
        };
        // The lines read verb, index, element, such as "bind 0a".
        list->BindItem = LogAs("bind");
        list->UnbindItem = LogAs("unbind");
        list->SetContainer(container);
        list->SetData(List::Of({"a", "b", "c"}));
        // Drops the lines of the first fill, so that tests see just their own.
        TakeInfos();
    }

    static Callback<int, Value, Ref<Transform>> LogAs(std::string verb) {
        // Captures by copy, because the handler outlives this call and its `verb`.
        return [=](int index, const Value& element, const Ref<Transform>&) {
            Log::Info(Format("{0} {1}{2}", verb, index, element));
        };
    }

    Ref<Transform> container = GameObject::Create()->GetTransform();
    Ref<SimpleListView> list = GameObject::Create()->AddComponent<SimpleListView>();
};

TEST_F(SimpleListViewTest, NewViewsAreBoundFirstAndSurplusOnesGetTheirLastElement) {
    list->SetData(List::Of({"v", "w", "x", "y"}));
    // Three views meet four elements: the missing one is made and bound at index 3 before the old
    // ones are bound again from 0.
    EXPECT_THAT(TakeInfos(), ElementsAre("make 3y", "bind 3y", "bind 0v", "bind 1w", "bind 2x"));
    list->SetData(List::Of({"p", "q"}));
    // Surplus views go from the back, and each is unbound with the element it showed, y and x, not
    // with the new data.
    EXPECT_THAT(TakeInfos(), ElementsAre("unbind 3y", "unbind 2x", "bind 0p", "bind 1q"));
    Step();
    EXPECT_EQ(container->Children(), list->ItemViews());
    // Null data counts as an empty list.
    list->SetData(nullptr);
    EXPECT_THAT(TakeInfos(), ElementsAre("unbind 1q", "unbind 0p"));
}

TEST_F(SimpleListViewTest, AViewThatOthersDestroyedIsMadeUpForAtTheEnd) {
    const auto before = list->ItemViews();
    // Takes away the view of b, behind the list's back.
    DestroyImmediate(before[1]->GetGameObject());
    list->UpdateList();
    // The views left over close the gap: the one that showed c moves to index 1 and is bound to b,
    // and the new view is made for index 2.
    EXPECT_THAT(TakeInfos(), ElementsAre("make 2c", "bind 2c", "bind 0a", "bind 1b"));
    EXPECT_EQ(list->ItemViews()[1], before[2]);
}

TEST_F(SimpleListViewTest, AnUnbindHandlerThatSetsTheDataAgainLeavesTheListWhole) {
    bool again = true;
    list->UnbindItem = [&](int index, const Value& element, const Ref<Transform>&) {
        Log::Info(Format("unbind {0}{1}", index, element));
        // `exchange` lets just the first call set the data again; otherwise the handler would call
        // itself without end.
        if (std::exchange(again, false))
            list->SetData(List::Of({"x", "y"}));
    };
    list->SetData(List::Of({"x", "y"}));
    // The inner update drops the surplus view, and the outer one finds nothing left to drop.
    EXPECT_THAT(TakeInfos(), ElementsAre("unbind 2c", "unbind 2c", "bind 0x", "bind 1y", "bind 0x", "bind 1y"));
    Step();
    // Neither pass may leave a view too many or drop one twice.
    EXPECT_EQ(list->ItemViews().size(), 2U);
    EXPECT_EQ(container->Children(), list->ItemViews());
}

TEST_F(SimpleListViewTest, ClearedHandlersLeaveViewsAsTheyAreAndNoMaker) {
    // Clears the maker along with the other handlers.
    list->ClearEvents();
    list->SetData(List::Of({"p", "q"}));
    EXPECT_THAT(TakeInfos(), testing::IsEmpty());
    EXPECT_EQ(list->ItemViews().size(), 2U);
    // Going from three views to two needed no handler, but a third view has to be made again, and
    // there is no maker.
    EXPECT_THROW(list->SetData(List::Of({"p", "q", "r"})), NullReferenceError);
    list->BindItem = LogAs("bind");
    list->SetData(List::Of({"v"}));
    // Two views shrink to one without an unbind handler, so just the bind is logged. The list
    // still works after the exception.
    EXPECT_THAT(TakeInfos(), ElementsAre("bind 0v"));
}

TEST_F(SimpleListViewTest, ANewContainerStartsEmptyAndNoContainerIsAnError) {
    const auto views = list->ItemViews();
    const Ref<Transform> next = GameObject::Create()->GetTransform();
    const Ref<Transform> placed = GameObject::Create("Placed")->GetTransform();
    // A child that is already in the new container; it is removed like the placeholder in the old
    // one.
    placed->SetParent(next);
    list->SetContainer(next);
    // The list lets go of its old views at once, while the objects themselves are gone after the
    // step.
    EXPECT_TRUE(list->ItemViews().empty());
    Step();
    // A reference to a destroyed object tests as false.
    for (const Ref<Transform>& view : views)
        EXPECT_FALSE(view) << "the views of the old container are gone";
    EXPECT_FALSE(placed);
    EXPECT_EQ(container->ChildCount(), 0);
    list->SetData(List::Of({"z"}));
    EXPECT_THAT(TakeInfos(), ElementsAre("make 0z", "bind 0z"));

    // A list that never got a container throws both for setting data and for asking for its views.
    const auto unset = GameObject::Create()->AddComponent<SimpleListView>();
    EXPECT_THROW(unset->SetData(List::Of({"a"})), NullReferenceError);
    EXPECT_THROW(unset->ItemViews(), NullReferenceError);
}

using KeyedListTest = Testing::UiTest;

TEST_F(KeyedListTest, ItemsComeFromTheTemplatesOfTheirKeysAndFollowADrag) {
    // Adds two templates whose root object bears the template's name, so that an item's name tells
    // later which one it came from.
    for (const char* name : {"Bike", "Unknown"}) {
        AddContent(name, Format(R"({{"template": {{"name": "{0}", "components": [{{"type": "Zendra.RectTransform"}},
            {{"type": "Zendra.Image"}}, {{"type": "Packages.Quarnel.PerfectListView.PerfectListItemView"}}]}}}})",
                                name));
    }
    // Key "1" maps to Bike; keys without an entry fall back to Unknown. The list is its own
    // container.
    SpawnCanvas(R"([{"name": "List", "components": [{"type": "Zendra.RectTransform"},
        {"type": "Packages.Quarnel.PerfectListView.WithAnyHeightOfTheElementsPerfectListView",
         "_container": {"object": "Canvas/List"}, "_unknownPrefab": {"asset": "Unknown"},
         "_prefabInfos": [{"key": "1", "prefab": {"asset": "Bike"}}]}]}])");
    const auto list = Find<WithAnyHeightOfTheElementsPerfectListView>("List");
    // Replaced by the next call before a frame passes; none of its items may remain.
    list->Bind(List::Of({0}), List::Of({"1", "1"}));
    // The number 1 is not the string "1", so the second item comes from the fallback, as does
    // "other".
    list->Bind(List::Of({0, 0, 0}), List::Of({"1", 1, "other"}));
    Step();
    // Moves 12 to the side and 80 up. The items follow the vertical part alone, so x stays 0
    // below.
    Drag(CenterOf(list), CenterOf(list) + Vector2(12, 80));

    std::vector<std::string> names;
    for (const Ref<Transform>& item : list->GetTransform()->Children()) {
        names.push_back(item->Name());
        EXPECT_EQ(item.Cast<RectTransform>()->AnchoredPosition(), Vector2(0, 80));
    }
    EXPECT_THAT(names, ElementsAre("Bike", "Unknown", "Unknown"));
}

} // namespace
} // namespace Karvo::UI
