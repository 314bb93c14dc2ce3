/*
 * Plays a script of timed input through the same queue that Input::Feed fills. Load parses and
 * checks the entries and sorts them by time, and Play copies them into the per-boot playback
 * state. In each input phase one hook, ordered before the queue is applied, feeds what is due;
 * another, ordered after it, logs which element each click landed on. A click is fed as a press,
 * and its release follows from clickToRelease.
 */
#include "engine/input/input_script.h"

#include "engine/content/content_reader.h"
#include "engine/core/files.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/scene/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/pointer_events.h"

#include <fmt/format.h>

#include <deque>

namespace Zendra {
namespace {

using Input::PointerAction;

/// Frame times are sums of floats, so a frame may fall a hair short of the time that it stands for.
constexpr double toleranceSeconds = 1e-4;

struct Playback {
    std::deque<InputScript::Entry> entries;
    // Where the last click went down, in screen coordinates; empty when no release is owed.
    std::optional<Vector2> clickToRelease;
    /// This frame's clicks, scripted and on the screen, to be told once the interface has taken them.
    std::vector<std::pair<Vector2, Vector2>> clicksToTell;
};

PerBoot<Playback> playback;

Vector2 ToScreen(Vector2 position) {
    // On a screen twice the default size, [100, 50] becomes [200, 100], still counted from the
    // top; FlipY then turns it to count from the bottom.
    const Vector2 scale = {Screen::Size().x / Screen::DefaultResolution.width,
                           Screen::Size().y / Screen::DefaultResolution.height};
    return Screen::FlipY(Vector2::Scale(position, scale));
}

/// "Canvas/Window/Ok", the frontmost element of the interface there; "nothing" where there is none.
std::string ElementAt(Vector2 screenPosition) {
    const std::vector<Ref<GameObject>> hits = RaycastInterface(screenPosition);
    if (hits.empty())
        return "nothing";
    std::string path;
    // Climbs from the element to its root and puts each name in front: "/Ok", "/Window/Ok",
    // "Canvas/Window/Ok". The root has no parent and so gets no slash.
    for (Ref<Transform> at = hits.front()->GetTransform(); at; at = at->Parent())
        path.insert(0, (at->Parent() ? "/" : "") + at->GetGameObject()->Name());
    return path;
}

void ReleaseClick() {
    // The exchange empties it, so each click is released once.
    if (const auto position = std::exchange(playback->clickToRelease, std::nullopt))
        Input::Feed(PointerAction{PointerAction::Kind::Up, *position});
}

void FeedDueEntries() {
    // Last frame's click is let go before anything due now is fed.
    ReleaseClick();
    auto& entries = playback->entries;
    // An entry at 0.5 is already due at 0.49995, as 0.49995 + 0.0001 reaches it.
    for (; !entries.empty() && entries.front().seconds <= Time::RealNow() + toleranceSeconds; entries.pop_front()) {
        InputScript::Entry& entry = entries.front();
        if (entry.minimizes) {
            // The release joins the queue behind what this frame has fed so far, while the pause
            // is set directly.
            if (*entry.minimizes)
                Input::FeedReleaseOfAll();
            Application::SetPaused(*entry.minimizes);
            Log::Info(*entry.minimizes ? "input: the window is minimized" : "input: the window is restored");
            continue;
        }
        if (auto* action = std::get_if<PointerAction>(&entry.event)) {
            // Two clicks due in one frame are thus fed as down, up, down rather than as two
            // presses in a row.
            ReleaseClick();
            // Kept for the log, which shows the numbers as the script has them.
            const Vector2 scripted = action->position;
            action->position = ToScreen(action->position);
            if (entry.isClick) {
                playback->clickToRelease = action->position;
                playback->clicksToTell.emplace_back(scripted, action->position);
            }
        }
        Input::Feed(entry.event);
    }
}

/// Where the interface stands as it takes the press, which may be laid out anew in the same phase before that.
void TellClicks() {
    for (const auto& [scripted, onScreen] : std::exchange(playback->clicksToTell, {}))
        Log::Info(fmt::format("input: click [{}, {}] on {}", scripted.x, scripted.y, ElementAt(onScreen)));
}

const FrameHook feedDueEntries(FramePhase::Input, &FeedDueEntries, -1);
const FrameHook tellClicks(FramePhase::Input, &TellClicks, 1);

InputScript::Entry ReadEntry(ContentReader& reader, const JsonNode& json) {
    using enum PointerAction::Kind;
    reader.RequireKeys(json, {"at", "key", "click", "pointer", "text", "window", "down"});
    // The default of -1 lets a missing "at" fail the same check as a negative one.
    const double seconds = reader.Read(json, "at", -1.0);
    if (seconds < 0)
        reader.Fail("An entry needs \"at\", a time of 0 seconds or more.");
    // Each Has counts as 0 or 1, so the sum is the number of kinds given.
    if (json.Has("key") + json.Has("click") + json.Has("pointer") + json.Has("text") + json.Has("window") != 1)
        reader.Fail(R"(An entry needs exactly one of "key", "click", "pointer", "text" and "window".)");

    const bool down = reader.Read(json, "down", true);
    if (json.Has("key"))
        return {seconds, Input::KeyEvent{reader.Read(json, "key", Key::None), down}};
    if (json.Has("pointer")) {
        // Without "down" it is a move; true presses and false releases.
        const auto kind = !json.Has("down") ? Move : down ? Down : Up;
        return {seconds, PointerAction{kind, reader.Read(json, "pointer", Vector2())}};
    }
    if (json.Has("down"))
        reader.Fail(R"("down" goes with "key" or "pointer".)");
    if (json.Has("text"))
        return {seconds, Input::TextEvent{reader.Read(json, "text", std::string())}};
    if (json.Has("window")) {
        const std::string window = reader.Read(json, "window", std::string());
        if (window != "minimized" && window != "restored")
            reader.Fail(R"("window" is "minimized" or "restored".)");
        // The event keeps its default and is never fed, since FeedDueEntries looks at minimizes
        // first.
        return {.seconds = seconds, .minimizes = window == "minimized"};
    }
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
    // Stable, so entries with the same time keep their order in the file, such as a key's press
    // and its release.
    std::ranges::stable_sort(script._entries, {}, &Entry::seconds);
    return script;
}

void InputScript::Play() const {
    // Leaves clickToRelease alone, so a click of the script before still gets its release.
    playback->entries.assign(_entries.begin(), _entries.end());
}

} // namespace Zendra
