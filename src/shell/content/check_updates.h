#pragma once

#include "foundation/prelude.h"

/// Brings the content of remote catalogs onto the device. A failure is logged and faults the task; no callback runs
/// after it. Any callback may be empty.
namespace Ostwick::CheckUpdates::CheckUpdatesUtilities {

/// When nothing needs downloading, none of the callbacks runs.
Task<> UpdateCatalog(std::string catalogPath, Callback<> onStartDownloading, Callback<float> onChangedProgress,
                     Callback<> onCompleted);
/// In order. The start is reported once; the progress is that of the current catalog.
Task<> UpdateCatalogs(std::vector<std::string> catalogsList, Callback<> onStartDownloading,
                      Callback<float> onChangedProgress, Callback<> onCompleted);
/// Downloads nothing.
Task<> LoadContentCatalogs(std::vector<std::string> catalogsList, Callback<> onCompleted);
/// Five seconds of made-up progress. `onCompleted` is required.
Task<> UpdateCatalogsTest(std::vector<std::string> catalogUrls, Callback<float> onChangedProgress,
                          Callback<> onCompleted);

} // namespace Ostwick::CheckUpdates::CheckUpdatesUtilities
