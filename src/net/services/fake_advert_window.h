#pragma once

#include "engine/ui/gui.h"
#include "net/services/adverts_controller.h"

namespace Ostwick::Adverts {

/// Stands in for an advert during development: it stops the game's time while it is open, and grants a reward after a
/// wait. Of its dialog only the query and the cancel text show.
class UIFakeAdvertWindow final : public GuiScriptlet {
public:
    /// Its size, as a part of the screen's.
    static constexpr float k_MenuScreenRatio = 0.6f;

    void SetOutcomeCallbacks(Callback<AdvertsReward> onEarnedReward, Callback<> onCloseReward);

    void ConfigureMainDialogText(std::string queryText, std::string okText, std::string cancelText);
    void AssignCallbacks(Callback<> onOk, Callback<> onCancel, Callback<int> onDropdown);
    void ConfigureDropdownOptions(const std::vector<std::string>& options);
    void OnOkClicked() { _onOk(); }
    void OnCancelClicked() { _onCancel(); }
    void OnDropdown(int index, std::string selectionText);
    void DoDropDown() { _doDropdown = true; }

private:
    static const Registration registered;

    void Awake() override;
    void OnDestroy() override;
    void OnGui() override;
    void DrawRows(Gui::Column& column);

    Callback<AdvertsReward> _onEarnedReward;
    Callback<> _onCloseReward;
    std::string _queryText;
    std::string _okText = "Ok";
    std::string _cancelText = "Close";
    std::string _lastSelectedOptionText;
    Callback<> _onOk;
    Callback<> _onCancel;
    Callback<int> _onDropdown;
    bool _cancelEnabled = false;
    bool _dropdownEnabled = false;
    bool _doDropdown = false;
    Vector2 _scrollPosition;
    float _savedTimeScale = 1;
    /// Unscaled seconds.
    float _startTime = 0;
    bool _rewarded = false;
    float _waitSeconds = 5;
};

} // namespace Ostwick::Adverts
