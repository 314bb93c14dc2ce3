#include "player/chaos_input.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <vector>

namespace Karvo::Testing {
namespace {

constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 720;

struct Point {
    int x;
    int y;
};

/// The centres of the buttons and toggles, in pixels from the top left. Those that lead on come more than once.
constexpr Point Buttons[] = {
    {1056, 648},                          // the lobby's Race
    {1056, 648}, {1056, 648}, {139, 180}, // rider Sam
    {339, 180},                           // rider Night
    {139, 326},                           // frame Orange
    {339, 326},                           // frame Blue
    {139, 422},                           // wheels Stock
    {339, 422},                           // wheels Big
    {113, 656},                           // sound
    {260, 656},                           // English
    {383, 656},                           // Russian
    {640, 440},                           // Retry when the server is down
    {640, 440},  {640, 440},  {76, 42},   // the race's Leave
    {1204, 42},                           // Restart
    {1052, 42},                           // back to the checkpoint
    {640, 454},                           // OK of the finish
    {640, 454},  {90, 650},               // the touch controls: left, right, brake, throttle, jump
    {246, 650},  {1034, 650}, {1190, 650}, {1190, 534},
};

constexpr const char* Keys[] = {"LeftArrow", "RightArrow", "DownArrow", "Space", "Escape", "UpArrow"};

struct Event {
    double at;
    std::string text;
};

} // namespace

std::string ChaosInput(uint32_t seed, double seconds) {
    std::mt19937 draw(seed);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution(low, high)(draw); };
    const auto chance = [&](double p) { return std::bernoulli_distribution(p)(draw); };
    std::vector<Event> events;
    const auto key = [&](double at, std::string_view name, bool down) {
        events.push_back({at, fmt::format(R"({{"at": {:.3f}, "key": "{}", "down": {}}})", at, name, down)});
    };

    // The throttle: held for a stretch, let go for a shorter one.
    for (double at = uniform(0, 2); at < seconds;) {
        const double held = uniform(4, 25);
        key(at, "UpArrow", true);
        key(std::min(at + held, seconds), "UpArrow", false);
        at += held + uniform(0.2, 4);
    }
    // Now and then something else: a key pressed for a moment or held, or a click.
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): a time that grows by at least 0.05 s each time
    for (double at = uniform(0, 1); at < seconds; at += uniform(0.05, 1.2)) {
        if (chance(0.45)) {
            const std::string_view name = Keys[std::uniform_int_distribution<size_t>(0, std::size(Keys) - 1)(draw)];
            key(at, name, true);
            key(at + (chance(0.7) ? uniform(0.02, 0.3) : uniform(0.3, 3)), name, false);
        } else {
            const Point point = chance(0.75)
                                    ? Buttons[std::uniform_int_distribution<size_t>(0, std::size(Buttons) - 1)(draw)]
                                    : Point{std::uniform_int_distribution(0, ScreenWidth - 1)(draw),
                                            std::uniform_int_distribution(0, ScreenHeight - 1)(draw)};
            events.push_back({at, fmt::format(R"({{"at": {:.3f}, "click": [{}, {}]}})", at, point.x, point.y)});
        }
    }
    // Now and then the window is minimised for a while. It takes no input meanwhile, so what falls into that time goes.
    std::vector<std::pair<double, double>> minimized;
    for (double at = uniform(3, 20); at + 1 < seconds; at += uniform(5, 30)) {
        const double restored = std::min(at + (chance(0.7) ? uniform(0.05, 0.5) : uniform(0.5, 4)), seconds - 0.5);
        minimized.emplace_back(at, restored);
        at = restored;
    }
    std::erase_if(events, [&](const Event& event) {
        return std::ranges::any_of(minimized,
                                   [&](const auto& span) { return event.at >= span.first && event.at <= span.second; });
    });
    for (const auto& [at, restored] : minimized) {
        events.push_back({at, fmt::format(R"({{"at": {:.3f}, "window": "minimized"}})", at)});
        events.push_back({restored, fmt::format(R"({{"at": {:.3f}, "window": "restored"}})", restored)});
    }
    std::ranges::stable_sort(events, {}, &Event::at);

    std::string text = "[\n";
    for (const Event& event : events)
        text += fmt::format("{}{}\n", event.text, &event == &events.back() ? "" : ",");
    return text + "]\n";
}

} // namespace Karvo::Testing
