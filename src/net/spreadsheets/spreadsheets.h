#pragma once

#include "foundation/prelude.h"

namespace Quarnel::Google::Spreadsheets {

/// Comma-separated text without quoting, out of which rectangles are cut as rows or as keyed values.
class Table final : public Object {
public:
    struct Cell {
        /// From the area's corner: `x` counts rows and `y` columns.
        struct Position {
            int32_t x = 0;
            int32_t y = 0;
        };

        Position position;
        std::vector<std::string> keysRow;
        std::vector<std::string> keysColumn;
        std::string value;
    };

    class Area final : public Object {
    public:
        enum class Type { KeysAndValue, Row };

        /// In cells, from 0; only the whole parts count.
        Zendra::Rect Rect;
        Callback<Cell> OnCell;
        Callback<std::vector<std::string>> OnRow;
        std::string optionsColumns;
        std::string optionsRows;

        int X() const;
        int Y() const;
        int Width() const;
        int Height() const;

        /// Delivers a row, unless that one or a later one was delivered before.
        void SetRow(int index, const std::vector<std::string>& cells);

    private:
        static const Registration registered;

        int _lastRowIndex = -1;
    };

    Callback<Cell> OnCell;
    /// Raised only when there is a key/value area.
    Callback<> OnParseFinished;

    explicit Table(std::string csvData) : _csvData(std::move(csvData)) {}

    /// The type is not kept: registering the area decides how it is read.
    Ref<Area> CreateArea(Rect rect, Area::Type type);
    void RegisterForParseLikeRows(Ref<Area> area) { _parseLikeRowsList.push_back(std::move(area)); }
    /// The area's first row and first column hold the keys, joined with "/".
    void RegisterForParseLikeKeysAndValue(Ref<Area> area) { _parseLikeKeysAndValueList.push_back(std::move(area)); }

    /// A failure is logged and raised; what was delivered before it stays delivered.
    void Parse();
    void AddCell(const Cell& cell) { OnCell(cell); }

private:
    static const Registration registered;

    std::string _csvData;
    std::vector<Ref<Area>> _areas;
    std::vector<Ref<Area>> _parseLikeRowsList;
    std::vector<Ref<Area>> _parseLikeKeysAndValueList;
};

/// Downloads a table without parsing it. Absent, with a logged error, when the request fails.
Task<Ref<Table>> Load(std::string url);

} // namespace Quarnel::Google::Spreadsheets
