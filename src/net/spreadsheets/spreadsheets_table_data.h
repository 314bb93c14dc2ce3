#pragma once

#include "foundation/prelude.h"

namespace Quarnel::Google {

/// The address of a published spreadsheet, and named rectangles in it.
class SpreadsheetsTableData : public Asset {
public:
    struct TableDataRect {
        std::string Name;
        Zendra::Rect Rect;
    };

    const std::string& PathToSpreadsheet() const { return _pathToSpreadsheet; }
    /// The first of that name, or a KeyNotFoundError.
    Rect GetTableDataRect(const std::string& name) const;
    /// For a table that has something to save.
    virtual Task<> SaveJsonToFileAsync() { return Task<>::Completed(); }

private:
    static const Registration registered;

    std::string _pathToSpreadsheet;
    std::vector<TableDataRect> _tableDataRects;
    std::string _saveFilePath;
};

} // namespace Quarnel::Google
