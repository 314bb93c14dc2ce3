#pragma once

#include "engine/input/input.h"

#include <filesystem>

namespace Zendra {

/// Keys, clicks, typing and a minimised window, each at its time; docs/ui.md has the format.
class InputScript {
public:
    /// An IoError, or a ContentError that names the file and the place in it.
    static InputScript Load(const std::filesystem::path& file);

    /// Feeds each entry in the first frame whose `Time::RealNow` has reached it, in place of any script before.
    void Play() const;

    struct Entry {
        double seconds = 0;
        /// Positions are from the top left of a screen of the default size.
        Input::Event event;
        /// A press that is let go in the next frame.
        bool isClick = false;
        /// In place of the event: the window is minimised (true) or restored (false), as far as the application
        /// can tell. It pauses or resumes, and a minimised window lets go of what was held.
        std::optional<bool> minimizes;
    };

private:
    std::vector<Entry> _entries;
};

} // namespace Zendra
