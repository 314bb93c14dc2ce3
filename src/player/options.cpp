/*
 * Fills Options with defaults and binds each command-line option to its field, so that an option
 * left out keeps the default it finds there. Help and errors both leave the parser as exceptions
 * and become an exit code.
 */
#include "player/options.h"

#include <CLI/CLI.hpp>

namespace Karvo::Player {
namespace {

// An XDG_DATA_HOME that is empty or relative is passed over: "/data" gives "/data/karvo", while
// "data" leads to ".local/share/karvo" under HOME, or under the working directory when HOME is
// unset.
std::filesystem::path DefaultDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::filesystem::path(data) / "karvo";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/karvo";
}

} // namespace

std::variant<Options, int> ParseOptions(int argc, char** argv) {
    Options options;
    Zendra::EngineOptions& engine = options.engine;
    engine.contentFolder = KARVO_SAMPLE_FOLDER "/content";
    engine.dataFolder = DefaultDataFolder();
    engine.headless = false;

    CLI::App app("Karvo, a physics bike-racing game.", "karvo");
    app.add_option("--content", engine.contentFolder, "Content folder (default: the sample)")->type_name("DIR");
    app.add_option("--scene", engine.firstScene, "First scene (default: the catalog's startScene)")->type_name("KEY");
    auto* headless = app.add_flag("--headless", engine.headless, "No window and no sound; every frame is 1/60 s");
    app.add_flag("--realtime", options.realtime, "Pace headless frames by the wall clock")->needs(headless);
    // Optional, so that no limit and a limit of 0 stay apart.
    auto* frames = app.add_option("--frames", options.frames, "Quit after N frames")
                       ->type_name("N")
                       ->check(CLI::NonNegativeNumber);
    // Needs a frame limit, since with the content's quit ignored only that or a signal ends the
    // run.
    app.add_flag("--play-on", options.playOn, "Go on past the content's quit until --frames")->needs(headless, frames);
    app.add_option("--seed", engine.seed, "Seed of the random generator")->type_name("N");
    app.add_option("--input", options.inputFile, "Timed keys and clicks")->type_name("FILE");
    app.add_option("--screenshot", options.screenshotFile, "Write the last frame as a PNG")->type_name("FILE");
    app.add_option("--data", engine.dataFolder, "Stored settings and the download cache")->type_name("DIR");
    app.add_option("--server", options.server, "The game server for the sample")->type_name("URL");
    app.add_flag("--strict", options.strict, "Exit with 1 if an error or an exception was logged");
    // Falling through lets the options of the main command also stand after the word "types".
    const auto* types = app.add_subcommand("types", "Print every registered type as JSON")->fallthrough();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Prints the help or the complaint. The library's own nonzero codes are all folded into
        // ExitBadStart.
        return app.exit(error) == 0 ? 0 : ExitBadStart;
    }
    options.listTypes = types->parsed();
    return options;
}

} // namespace Karvo::Player
