/*
 * Registers the asset and its rectangle record with the reflection system, and finds a rectangle
 * in the stored list by its name.
 */
#include "net/spreadsheets/spreadsheets_table_data.h"

namespace Quarnel::Google {
namespace {

using TableDataRect = SpreadsheetsTableData::TableDataRect;

const auto registeredRect = Class<TableDataRect>("Quarnel.Google.SpreadsheetsTableData.TableDataRect")
                                .Field("Name", &TableDataRect::Name)
                                .Field("Rect", &TableDataRect::Rect);

} // namespace

const Registration SpreadsheetsTableData::registered =
    Class<SpreadsheetsTableData>("Quarnel.Google.SpreadsheetsTableData")
        .Field("_pathToSpreadsheet", &SpreadsheetsTableData::_pathToSpreadsheet)
        .Field("_tableDataRects", &SpreadsheetsTableData::_tableDataRects)
        .Field("_saveFilePath", &SpreadsheetsTableData::_saveFilePath)
        .Property("PathToSpreadsheet", &SpreadsheetsTableData::PathToSpreadsheet)
        .Method("GetTableDataRect", &SpreadsheetsTableData::GetTableDataRect)
        .Method("SaveJsonToFileAsync", &SpreadsheetsTableData::SaveJsonToFileAsync);

Rect SpreadsheetsTableData::GetTableDataRect(const std::string& name) const {
    // Walks the list in its stored order and compares whole names with case, so "Bikes" does not
    // find "bikes". An empty list takes the same way out as an unknown name.
    const auto found = std::ranges::find(_tableDataRects, name, &TableDataRect::Name);
    if (found == _tableDataRects.end())
        throw KeyNotFoundError("GetTableDataRect: отсутствует name = " + name);
    // Handed out by value, so a caller may alter its rectangle without touching the asset.
    return found->Rect;
}

} // namespace Quarnel::Google
