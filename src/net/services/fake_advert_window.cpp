/*
 * Draws a development window that plays the part of a rewarded advert. Awake freezes the game's
 * time and notes the start, and OnGui draws a countdown through DrawRows, which grants the reward
 * once when the wait is over. The cancel button destroys the object, and OnDestroy then restores
 * the time and reports the close. SetOutcomeCallbacks therefore has to be called before the
 * countdown ends or the window closes.
 */
#include "net/services/fake_advert_window.h"

#include "engine/input/screen.h"

namespace Ostwick::Adverts {
namespace {

constexpr double RewardAmount = 10;

} // namespace

const Registration UIFakeAdvertWindow::registered =
    Class<UIFakeAdvertWindow>("Ostwick.Adverts.UIFakeAdvertWindow")
        .State("_onEarnedReward", &UIFakeAdvertWindow::_onEarnedReward)
        .State("_onCloseReward", &UIFakeAdvertWindow::_onCloseReward)
        .Field("m_QueryText", &UIFakeAdvertWindow::_queryText)
        .Field("m_OkText", &UIFakeAdvertWindow::_okText)
        .Field("m_CancelText", &UIFakeAdvertWindow::_cancelText)
        .State("m_LastSelectedOptionText", &UIFakeAdvertWindow::_lastSelectedOptionText)
        .State("m_OnOk", &UIFakeAdvertWindow::_onOk)
        .State("m_OnCancel", &UIFakeAdvertWindow::_onCancel)
        .State("m_OnDropdown", &UIFakeAdvertWindow::_onDropdown)
        .State("m_CancelEnabled", &UIFakeAdvertWindow::_cancelEnabled)
        .State("m_DropdownEnabled", &UIFakeAdvertWindow::_dropdownEnabled)
        .State("m_DoDropdown", &UIFakeAdvertWindow::_doDropdown)
        .Field("scrollPosition", &UIFakeAdvertWindow::_scrollPosition)
        .State("_savedTimeScale", &UIFakeAdvertWindow::_savedTimeScale)
        .State("_startTime", &UIFakeAdvertWindow::_startTime)
        .State("_rewarded", &UIFakeAdvertWindow::_rewarded)
        .Field("_waitSeconds", &UIFakeAdvertWindow::_waitSeconds)
        .Method("ConfigureMainDialogText", &UIFakeAdvertWindow::ConfigureMainDialogText)
        .Method("AssignCallbacks", &UIFakeAdvertWindow::AssignCallbacks)
        .Method("ConfigureDropdownOptions", &UIFakeAdvertWindow::ConfigureDropdownOptions)
        .Method("OnOkClicked", &UIFakeAdvertWindow::OnOkClicked)
        .Method("OnCancelClicked", &UIFakeAdvertWindow::OnCancelClicked)
        .Method("OnDropdown", &UIFakeAdvertWindow::OnDropdown)
        .Method("DoDropDown", &UIFakeAdvertWindow::DoDropDown);

void UIFakeAdvertWindow::SetOutcomeCallbacks(Callback<AdvertsReward> onEarnedReward, Callback<> onCloseReward) {
    _onEarnedReward = std::move(onEarnedReward);
    _onCloseReward = std::move(onCloseReward);
}

void UIFakeAdvertWindow::ConfigureMainDialogText(std::string queryText, std::string okText, std::string cancelText) {
    _queryText = std::move(queryText);
    _okText = std::move(okText);
    _cancelText = std::move(cancelText);
}

void UIFakeAdvertWindow::AssignCallbacks(Callback<> onOk, Callback<> onCancel, Callback<int> onDropdown) {
    _onOk = std::move(onOk);
    _onCancel = std::move(onCancel);
    _onDropdown = std::move(onDropdown);
    // Read from the members, because the parameters have been moved from by now.
    _cancelEnabled = _onCancel != nullptr;
    _dropdownEnabled = _onDropdown != nullptr;
}

// An empty list keeps the earlier selection, and front() is not called on it.
void UIFakeAdvertWindow::ConfigureDropdownOptions(const std::vector<std::string>& options) {
    if (!options.empty())
        _lastSelectedOptionText = options.front();
}

void UIFakeAdvertWindow::OnDropdown(int index, std::string selectionText) {
    _lastSelectedOptionText = std::move(selectionText);
    _onDropdown(index);
    _doDropdown = false;
}

// The old scale is saved before it is overwritten, for OnDestroy to put back. The start is taken
// from the unscaled clock, since scaled time stands still at a scale of 0.
void UIFakeAdvertWindow::Awake() {
    _savedTimeScale = Time::TimeScale();
    Time::SetTimeScale(0);
    _startTime = static_cast<float>(Time::UnscaledNow());
}

void UIFakeAdvertWindow::OnDestroy() {
    // Restored before the callback, so the callback runs with the game's own time scale, and a
    // scale it sets is not overwritten here.
    Time::SetTimeScale(_savedTimeScale);
    _onCloseReward();
}

void UIFakeAdvertWindow::OnGui() {
    const Vector2 screen = Screen::Size();
    // The window is centred: on a screen of 1000 by 500 it measures 600 by 300 and starts at (200,
    // 100).
    const Vector2 size = screen * k_MenuScreenRatio;
    Gui::Window({(screen - size) / 2, size}, "Fake Store", _scrollPosition,
                [this](Gui::Column& column) { DrawRows(column); });
}

void UIFakeAdvertWindow::DrawRows(Gui::Column& column) {
    column.Label(_queryText);
    // With a start at 100 and a wait of 5, the time 103.2 leaves 1.8. At 105.1 the result is -0.1,
    // which grants the reward and is shown as 0.0.
    const float remaining = _startTime + _waitSeconds - static_cast<float>(Time::UnscaledNow());
    // The flag is set before the callback runs and is touched only once the wait is over, so later
    // redraws grant nothing more.
    if (remaining < 0 && !std::exchange(_rewarded, true))
        _onEarnedReward({"Reward", RewardAmount});
    column.Label(Format("wait {0}", Text::FormatNumber(std::max(remaining, 0.0f), "0.0")));
    // Closing early skips the reward, and the close callback still runs, from OnDestroy.
    if (column.Button(_cancelText))
        Destroy(GetGameObject());
}

} // namespace Ostwick::Adverts
