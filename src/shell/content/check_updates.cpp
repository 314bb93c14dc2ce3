#include "shell/content/check_updates.h"

#include "engine/content/content.h"

namespace Ostwick::CheckUpdates::CheckUpdatesUtilities {
namespace {

/// The content system has logged a failure by the time that this raises it.
Task<std::vector<std::string>> LoadKeys(std::string catalogPath) {
    const auto load = Content::LoadCatalog(std::move(catalogPath));
    while (!load.IsDone())
        co_await NextFrame();
    load.RequireSuccess();
    co_return load.GetResult()->keys;
}

template <class... Args>
void CallLoggingFailure(const Callback<Args...>& callback, Args... arguments) {
    try {
        callback(arguments...);
    } catch (...) {
        Log::Error(DescribeError());
        throw;
    }
}

const auto registered = StaticClass("Ostwick.CheckUpdates.CheckUpdatesUtilities")
                            .Method("UpdateCatalog", &UpdateCatalog)
                            .Method("UpdateCatalogs", &UpdateCatalogs)
                            .Method("LoadContentCatalogs", &LoadContentCatalogs)
                            .Method("UpdateCatalogsTest", &UpdateCatalogsTest);

} // namespace

Task<> UpdateCatalog(std::string catalogPath, Callback<> onStartDownloading, Callback<float> onChangedProgress,
                     Callback<> onCompleted) {
    const std::vector<std::string> keys = co_await LoadKeys(std::move(catalogPath));
    const auto size = Content::GetDownloadSize(keys);
    co_await size;
    size.RequireSuccess();
    if (size.GetResult() < 1)
        co_return;

    CallLoggingFailure(onStartDownloading);
    const AnyContentHandle download = Content::DownloadDependencies(keys);
    while (!download.IsDone()) {
        // The total is read at each look: it is 0 until the download has begun, and grows as the files that a
        // downloaded file refers to become known.
        for (; !download.GetDownloadStatus().isDone; co_await NextFrame())
            CallLoggingFailure(onChangedProgress, download.GetDownloadStatus().Percent());
        co_await NextFrame();
    }
    download.RequireSuccess();
    CallLoggingFailure(onCompleted);
}

Task<> UpdateCatalogs(std::vector<std::string> catalogsList, Callback<> onStartDownloading,
                      Callback<float> onChangedProgress, Callback<> onCompleted) {
    // Its copies share one closure, so the first call is the only one for the whole list.
    const Callback<> onFirstStart = [onStartDownloading]() mutable { std::exchange(onStartDownloading, nullptr)(); };
    for (const std::string& path : catalogsList)
        co_await UpdateCatalog(path, onFirstStart, onChangedProgress, nullptr);
    onCompleted();
}

Task<> LoadContentCatalogs(std::vector<std::string> catalogsList, Callback<> onCompleted) {
    for (const std::string& path : catalogsList)
        co_await LoadKeys(path);
    onCompleted();
}

Task<> UpdateCatalogsTest(std::vector<std::string>, Callback<float> onChangedProgress, Callback<> onCompleted) {
    constexpr float totalSeconds = 5;
    constexpr float stepSeconds = 0.1f;
    for (float elapsed = 0; elapsed < totalSeconds;) {
        co_await WaitForRealSeconds(stepSeconds);
        elapsed += stepSeconds;
        onChangedProgress(elapsed / totalSeconds);
    }
    onCompleted.Required()();
}

} // namespace Ostwick::CheckUpdates::CheckUpdatesUtilities
