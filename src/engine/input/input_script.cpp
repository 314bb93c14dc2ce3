#include "engine/input/input_script.h"

#include "engine/content/content_reader.h"
#include "engine/core/files.h"
#include "engine/core/hooks.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"

#include <deque>

namespace Zendra {
namespace {

using Input::PointerAction;

/// Frame times are sums of floats, so a frame may fall a hair short of the time that it stands for.
constexpr double toleranceSeconds = 1e-4;

struct Playback {
    std::deque<InputScript::Entry> entries;
    std::optional<Vector2> clickToRelease;
};

PerBoot<Playback> playback;

Vector2 ToScreen(Vector2 position) {
    const Vector2 scale = {Screen::Size().x / Screen::DefaultResolution.width,
                           Screen::Size().y / Screen::DefaultResolution.height};
    return Screen::FlipY(Vector2::Scale(position, scale));
}

void ReleaseClick() {
    if (const auto position = std::exchange(playback->clickToRelease, std::nullopt))
        Input::Feed(PointerAction{PointerAction::Kind::Up, *position});
}

void FeedDueEntries() {
    ReleaseClick();
    auto& entries = playback->entries;
    for (; !entries.empty() && entries.front().seconds <= Time::UnscaledNow() + toleranceSeconds; entries.pop_front()) {
        InputScript::Entry& entry = entries.front();
        if (auto* action = std::get_if<PointerAction>(&entry.event)) {
            ReleaseClick();
            action->position = ToScreen(action->position);
            if (entry.isClick)
                playback->clickToRelease = action->position;
        }
        Input::Feed(entry.event);
    }
}

const FrameHook feedDueEntries(FramePhase::Input, &FeedDueEntries, -1);

InputScript::Entry ReadEntry(ContentReader& reader, const JsonNode& json) {
    using enum PointerAction::Kind;
    reader.RequireKeys(json, {"at", "key", "click", "pointer", "text", "down"});
    const double seconds = reader.Read(json, "at", -1.0);
    if (seconds < 0)
        reader.Fail("An entry needs \"at\", a time of 0 seconds or more.");
    if (json.Has("key") + json.Has("click") + json.Has("pointer") + json.Has("text") != 1)
        reader.Fail(R"(An entry needs exactly one of "key", "click", "pointer" and "text".)");

    const bool down = reader.Read(json, "down", true);
    if (json.Has("key"))
        return {seconds, Input::KeyEvent{reader.Read(json, "key", Key::None), down}};
    if (json.Has("pointer")) {
        const auto kind = !json.Has("down") ? Move : down ? Down : Up;
        return {seconds, PointerAction{kind, reader.Read(json, "pointer", Vector2())}};
    }
    if (json.Has("down"))
        reader.Fail(R"("down" goes with "key" or "pointer".)");
    if (json.Has("text"))
        return {seconds, Input::TextEvent{reader.Read(json, "text", std::string())}};
    return {seconds, PointerAction{Down, reader.Read(json, "click", Vector2())}, true};
}

} // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
    const std::string text = Files::Read(file);
    ContentReader reader(file.string());
    JsonNode json;
    try {
        json = JsonNode::Parse(text);
    } catch (const FormatError& error) {
        reader.Fail(error.what());
    }
    if (!json.IsArray())
        reader.Fail("An input script is an array of entries.");

    InputScript script;
    reader.ForEachElement(json, [&](const JsonNode& entry) { script._entries.push_back(ReadEntry(reader, entry)); });
    std::ranges::stable_sort(script._entries, {}, &Entry::seconds);
    return script;
}

void InputScript::Play() const {
    playback->entries.assign(_entries.begin(), _entries.end());
}

} // namespace Zendra
