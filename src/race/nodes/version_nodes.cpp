/*
 * Tells graphs which version numbers apply to records and levels. The record version is a constant
 * and is given directly. For a level the key is tested first, then either the default is used at
 * once or the info asset is loaded for its version; both ways end in one completion step, which
 * stores the number and fires the hook.
 */
#include "race/nodes/node_category.h"
#include "race/recording/record_data.h"
#include "race/volumes/level_info.h"
#include "scripting/events/multiple_custom_event_unit.h"
#include "shell/content/asset_reference_ext.h"

#include <algorithm>

namespace Karvo::Track {
namespace {

/// 32 hexadecimal digits: bare, or hyphenated and perhaps in braces or parentheses.
bool IsGuid(std::string_view text) {
    constexpr std::string_view hexDigits = "0123456789abcdefABCDEF";
    constexpr std::string_view shapes[] = {
        "00000000000000000000000000000000",
        "00000000-0000-0000-0000-000000000000",
        "{00000000-0000-0000-0000-000000000000}",
        "(00000000-0000-0000-0000-000000000000)",
    };
    std::string shape(text);
    // Turns hex digits into 0, so one comparison covers any GUID: "{3F" at the start becomes
    // "{00". A wrong length, a misplaced hyphen or a letter such as g leaves a shape that is not
    // listed.
    std::ranges::replace_if(shape, [&](char c) { return hexDigits.find(c) != std::string_view::npos; }, '0');
    return std::ranges::count(shapes, shape) > 0;
}

class GetRecordVersion final : public Unit {
    void Definition() override {
        ValueOutput("recordVersion", [](Flow&) { return Quarnel::Recording::RecordData::Version; });
    }
};

/// Only a key of the form "GUID[…" has its level info loaded. Any other gives 1, on which the server may match records.
class GetLevelVersion final : public Ostwick::VisualScripting::MultipleCustomEventUnit {
    static constexpr int DefaultVersion = 1;

    void Definition() override {
        auto levelKey = ValueInput<std::string>("levelKey", "");
        ValueOutput("levelVersion", _levelVersion);
        GuardedAction("enter", "exit", [=, this](Flow& flow) { Request(flow, flow.Get(levelKey) + "@LevelInfo"); });
        _onComplete = ControlOutput("onComplete");
    }

    void Request(const Flow& flow, const std::string& key) {
        const GraphReference& reference = flow.Reference();
        const auto point = ListenPerCall(flow, "GetLevelVersion", _onComplete);
        _hook_Complete = point->hook;
        // Sets the version before firing, so the flow that goes on can read it, then drops the
        // point, which serves one request.
        const auto complete = [=, this](int version) {
            _levelVersion = version;
            Fire(reference, point->hook);
            point->Unregister();
        };
        // Without a bracket, find gives npos and the test sees the whole key with "@LevelInfo", so
        // even a bare GUID of 32 digits becomes 42 characters and gets the default.
        if (!IsGuid(std::string_view(key).substr(0, key.find('['))))
            return complete(DefaultVersion);
        // The copy capture keeps its own reference and completion step, as this callback may run
        // after Request has returned.
        const auto onLoaded = [=, this](const Ref<LevelInfo>& info) {
            Guard(reference, [&] { complete(info->Version()); });
        };
        Quarnel::AssetReferenceExt::PerfectLoadAssetAsync<LevelInfo>(New<AssetReference>(key), {this, onLoaded});
    }

    ControlOut _onComplete = nullptr;
    int _levelVersion = 0;
    /// Of the latest request.
    EventHook _hook_Complete;

    static const Registration registered;
};

const Registration GetLevelVersion::registered = Node<GetLevelVersion>("Karvo.Track.GetLevelVersion")
                                                     .Title("GetLevelVersion")
                                                     .Category(NodeCategory)
                                                     .State("_levelVersion", &GetLevelVersion::_levelVersion)
                                                     .State("_hook_Complete", &GetLevelVersion::_hook_Complete);

const auto registered =
    Node<GetRecordVersion>("Karvo.Track.GetRecordVersion").Title("GetRecordVersion").Category(NodeCategory);

} // namespace
} // namespace Karvo::Track
