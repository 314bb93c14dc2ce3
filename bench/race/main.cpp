// The sample's Track1 race, headless, with everything running but drawing and sound output. The player holds the
// throttle; ghosts replay the record of the player's own earlier run. Prints one "name value" line per figure.

#include "engine/content/content.h"
#include "engine/engine.h"
#include "engine/input/input_script.h"
#include "engine/physics/backend.h"
#include "foundation/prelude.h"
#include "race/racer/racer.h"
#include "race/recording/record_data.h"
#include "race/track/track.h"
#include "vehicle/assembly/vehicle.h"

#include <fstream>
#include <malloc.h>
#include <time.h>

namespace Karvo::Bench {
namespace {

using Clock = std::chrono::steady_clock;
using Track::Racer;

constexpr float frameSeconds = 1.0f / 60;
constexpr int maxLoadFrames = 1200;
/// A race that has not finished by then has lost its way.
constexpr int maxRaceFrames = 180 * 60;
constexpr int ghostsInRace = 7;
/// The scaling races stop after this much game time, finished or not.
constexpr int scalingFrames = 20 * 60;
constexpr int scalingRounds = 5;
constexpr int reloadCycles = 100;
constexpr int reloadRaceFrames = 2 * 60;
/// Ghosts that replay a whole run end at least this far along the track, which starts at 0.
constexpr float minGhostTravelMetres = 400;

const std::string sceneKey = "Track1";
const std::string finishLine = "finished in ";
const std::string recordMark = ", record ";

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

/// Processor time of this thread: unlike the wall clock, it does not run on while other work has the processor.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double LibrarySeconds() {
    return Seconds(PhysicsBackend::TimeInLibrary());
}

/// The logged record of the last finish, and failures echoed to standard error.
struct LogWatch {
    LogWatch() {
        Log::SetSink([this](const Log::Entry& entry) {
            if (entry.level != Log::Level::Info) {
                fmt::print(stderr, "{}\n", entry.ToLine());
                ++failures;
            } else if (entry.text.starts_with(finishLine)) {
                const size_t mark = entry.text.find(recordMark);
                if (mark != std::string::npos)
                    record = entry.text.substr(mark + recordMark.size());
            }
        });
    }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;
    ~LogWatch() { Log::SetSink(nullptr); }

    std::string record;
    int failures = 0;
};

/// Peak resident memory since the last `ResetPeakMemory`, in MiB.
double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6)) / 1024;
    }
    throw InvalidOperationError("The process status has no VmHWM.");
}

void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// Bytes that the program holds on the heap.
size_t LiveHeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

class Race {
public:
    explicit Race(const std::filesystem::path& dataFolder)
        : _engine(EngineOptions{.contentFolder = std::filesystem::path(KARVO_SAMPLE_FOLDER) / "content",
                                .dataFolder = dataFolder,
                                .firstScene = sceneKey,
                                .seed = 1}) {
        HoldThrottle();
    }

    static void HoldThrottle() {
        InputScript::Load(std::filesystem::path(KARVO_SAMPLE_FOLDER) / "input" / "track1.json").Play();
    }

    void Step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame)
            _engine.Step(frameSeconds);
        _frames += frames;
    }

    void StepUntil(const std::function<bool()>& done, int maxFrames, std::string_view what) {
        for (int frame = 0; !done(); ++frame) {
            if (frame == maxFrames)
                throw InvalidOperationError(fmt::format("The race did not {} in {} frames.", what, maxFrames));
            Step();
        }
    }

    /// Waits for the track's own racer, then gives it `count` ghosts that replay `record`. Each is built as the
    /// track builds its test racer, and converted.
    void Prepare(int count, const std::string& record) {
        StepUntil([] { return Track::Track::Instance() && !Track::Track::Instance()->Racers().empty(); }, maxLoadFrames,
                  "load its racer");
        _track = Track::Track::Instance();
        std::vector<Task<>> creations;
        for (int index = 0; index < count; ++index)
            creations.push_back(_track->CreateDefaultRacer());
        AwaitAll(creations, "build its ghosts");
        const std::vector<Ref<Racer>> racers = _track->Racers();
        if (racers.size() != static_cast<size_t>(count) + 1)
            throw InvalidOperationError(fmt::format("The track has {} racers, not {}.", racers.size(), count + 1));
        std::vector<Task<Ref<Racer>>> conversions;
        for (int index = 1; index <= count; ++index)
            conversions.push_back(Racer::ConvertToGhost(racers[index], fmt::format("Ghost {}", index), ""));
        AwaitAll(conversions, "convert its ghosts");
        for (const auto& conversion : conversions) {
            const Ref<Racer> ghost = conversion.GetResult();
            _ghosts.push_back(ghost);
            ghost->SetRecord(record, Quarnel::Recording::RecordData::Version);
        }
        if (_track->Player()->IsRun())
            throw InvalidOperationError("The race began before its ghosts were ready.");
    }

    /// Steps until the sample's graph quits after the finish, or for `frames`.
    void Run(std::optional<int> frames) {
        const int start = _frames;
        StepUntil([&] { return Application::ExitCode() || (frames && _frames - start >= *frames); },
                  frames.value_or(maxRaceFrames) + 1, "finish");
    }

    /// How far the furthest ghost has come along the track.
    float GhostDistance() const {
        float furthest = -std::numeric_limits<float>::infinity();
        for (const auto& ghost : _ghosts) {
            const Ref<Vehicle::Vehicle>& vehicle = ghost->GetVehicle();
            for (const Ref<GameObject>& shown : {vehicle->View(), vehicle->DynamicObject()}) {
                if (shown)
                    furthest = std::max(furthest, shown->GetTransform()->Position().x);
            }
        }
        return furthest;
    }

    int Frames() const { return _frames; }

private:
    template <class Awaited>
    void AwaitAll(const std::vector<Awaited>& tasks, std::string_view what) {
        StepUntil([&] { return std::ranges::all_of(tasks, [](const auto& task) { return task.IsCompleted(); }); },
                  maxLoadFrames, what);
        for (const auto& task : tasks)
            task.GetResult();
    }

    Engine _engine;
    Ref<Track::Track> _track;
    std::vector<Ref<Racer>> _ghosts;
    int _frames = 0;
};

struct Timing {
    double wall = 0;
    double processor = 0;
    double library = 0;
    double game = 0;
    float ghostDistance = 0;
};

Timing TimeRace(const std::filesystem::path& data, int ghosts, const std::string& record, std::optional<int> frames) {
    Race race(data);
    race.Prepare(ghosts, record);
    const int startFrame = race.Frames();
    const double libraryBefore = LibrarySeconds();
    const double processorBefore = ThreadSeconds();
    const auto start = Clock::now();
    race.Run(frames);
    return {Seconds(Clock::now() - start), ThreadSeconds() - processorBefore, LibrarySeconds() - libraryBefore,
            (race.Frames() - startFrame) * double{frameSeconds}, ghosts ? race.GhostDistance() : 0};
}

void Print(std::string_view name, double value) {
    fmt::print("{} {:.3g}\n", name, value);
    std::fflush(stdout);
}

/// Loads, races and unloads the track again and again in one boot of the engine; gives the heap's growth per cycle.
double ReloadGrowthKb(const std::filesystem::path& data, const std::string& record) {
    Race race(data);
    std::optional<size_t> afterFirst;
    for (int cycle = 0; cycle < reloadCycles; ++cycle) {
        if (cycle > 0) {
            const auto load = Content::LoadScene(sceneKey, LoadSceneMode::Single);
            race.StepUntil([&] { return load.IsDone(); }, maxLoadFrames, "load again");
            Race::HoldThrottle();
        }
        race.Prepare(ghostsInRace, record);
        race.Run(reloadRaceFrames);
        const Ref<Scene> scene = SceneManager::ActiveScene();
        const auto unload = Content::UnloadScene(scene);
        race.StepUntil([&] { return unload.IsDone(); }, maxLoadFrames, "unload");
        race.Step(2);
        malloc_trim(0);
        if (!afterFirst)
            afterFirst = LiveHeapBytes();
    }
    return (static_cast<double>(LiveHeapBytes()) - static_cast<double>(*afterFirst)) / (reloadCycles - 1) / 1024;
}

/// A folder of its own for stored settings, removed at the end.
struct DataFolder {
    DataFolder() { std::filesystem::create_directories(path); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    const std::filesystem::path path = std::filesystem::temp_directory_path() / fmt::format("karvo-bench-{}", getpid());
};

/// With `raceOnly`, stops after the race with 7 ghosts, for profiling.
int Run(bool raceOnly, std::optional<int> onlyGhosts) {
    const LogWatch log;
    const DataFolder folder;
    const std::filesystem::path& data = folder.path;

    // A run without ghosts gives the record, and warms the caches.
    const Timing alone = TimeRace(data, 0, "", std::nullopt);
    fmt::print(stderr, "alone: {:.1f} game s in {:.3f} s, {:.3f} s in the physics library; record of {} bytes\n",
               alone.game, alone.wall, alone.library, log.record.size());
    if (log.record.empty())
        throw InvalidOperationError("The player's run logged no record.");
    const std::string record = log.record;
    if (onlyGhosts) {
        const Timing alike = TimeRace(data, *onlyGhosts, record, scalingFrames);
        fmt::print(stderr, "{} ghosts: {:.3f} s, {:.3f} s in the physics library\n", *onlyGhosts, alike.wall,
                   alike.library);
        return log.failures == 0 ? 0 : 1;
    }

    ResetPeakMemory();
    const Timing race = TimeRace(data, ghostsInRace, record, std::nullopt);
    Print("race_memory_mb", PeakMemoryMb());
    Print("race_over_physics", race.wall / race.library);
    Print("race_speedup", race.game / race.wall);
    fmt::print(stderr,
               "race: {:.1f} game s in {:.3f} s ({:.3f} s of processor time), {:.3f} s in the physics library; ghosts "
               "reached x = {:.0f}\n",
               race.game, race.wall, race.processor, race.library, race.ghostDistance);
    if (race.ghostDistance < minGhostTravelMetres)
        throw InvalidOperationError("The ghosts did not replay the run.");
    if (raceOnly)
        return log.failures == 0 ? 0 : 1;

    // Ten ghosts add little to the race, so each count is raced in turn a few times and the least processor time
    // counts.
    const int counts[] = {0, 10, 100};
    double fastest[std::size(counts)];
    std::ranges::fill(fastest, std::numeric_limits<double>::infinity());
    for (int round = 0; round < scalingRounds; ++round) {
        for (size_t index = 0; index < std::size(counts); ++index)
            fastest[index] = std::min(fastest[index], TimeRace(data, counts[index], record, scalingFrames).processor);
    }
    const auto [none, few, many] = fastest;
    Print("ghost_scaling", ((many - none) / 100) / ((few - none) / 10));
    fmt::print(stderr, "{} game s: {:.3f} s of processor time with no ghost, {:.3f} s with 10, {:.3f} s with 100\n",
               scalingFrames / 60, none, few, many);

    Print("reload_growth_kb", ReloadGrowthKb(data, record));
    return log.failures == 0 ? 0 : 1;
}

} // namespace
} // namespace Karvo::Bench

int main(int argc, char** argv) {
    try {
        // For profiling: "--race-only" stops after the race with 7 ghosts, and "--ghosts N" races only with N.
        const std::string_view option = argc > 1 ? argv[1] : "";
        return Karvo::Bench::Run(option == "--race-only",
                                 option == "--ghosts" && argc > 2 ? std::optional(std::stoi(argv[2])) : std::nullopt);
    } catch (...) {
        fmt::print(stderr, "{}\n", Zendra::ErrorMessage());
        return 1;
    }
}
