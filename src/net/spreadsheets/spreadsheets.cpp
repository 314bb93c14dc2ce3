#include "net/spreadsheets/spreadsheets.h"

#include "engine/web/web_request.h"

namespace Quarnel::Google::Spreadsheets {
namespace {

using Area = Table::Area;
using Cell = Table::Cell;
using Grid = std::vector<std::vector<std::string>>;

Grid SplitIntoCells(std::string_view text) {
    Grid grid;
    for (const std::string& line : Text::Split(text, '\n'))
        grid.push_back(Text::Split(line, ','));
    return grid;
}

std::vector<std::string> KeysOf(std::string_view header) {
    std::vector<std::string> keys = Text::Split(header, '/');
    if (keys.front().empty())
        keys.erase(keys.begin());
    if (!keys.empty() && keys.back().empty())
        keys.pop_back();
    for (std::string& key : keys)
        key = Text::Trim(key);
    return keys;
}

/// Calls `visit` for each cell and, within a cell, each area that holds it.
void ForEachCellInAreas(const Grid& grid, std::vector<Ref<Area>> areas, void (*visit)(const Grid&, Area&, int, int)) {
    const auto within = [](int64_t index, int64_t first, int64_t count) {
        return index >= first && index < first + count;
    };
    for (int row = 0; row < std::ssize(grid); ++row) {
        for (int column = 0; column < std::ssize(grid[row]); ++column) {
            for (const Ref<Area>& area : areas) {
                if (within(row, area->Y(), area->Height()) && within(column, area->X(), area->Width()))
                    visit(grid, *area, row, column);
            }
        }
    }
}

void DeliverRow(const Grid& grid, Area& area, int row, int column) {
    if (column != std::max(area.X(), 0))
        return;
    std::vector<std::string> cells;
    cells.reserve(std::max<int64_t>(area.Width(), 0));
    for (int64_t offset = 0; offset < area.Width(); ++offset)
        cells.push_back(Text::Trim(At(grid[row], area.X() + offset)));
    area.SetRow(row, cells);
}

void DeliverKeyedValue(const Grid& grid, Area& area, int row, int column) {
    if (row == area.Y() || column == area.X())
        return;
    auto keysRow = KeysOf(At(grid[row], area.X()));
    if (keysRow.empty())
        return;
    auto keysColumn = KeysOf(At(At(grid, area.Y()), column));
    if (keysColumn.empty())
        return;
    area.OnCell.Required()({{row - area.Y(), column - area.X()},
                            std::move(keysRow),
                            std::move(keysColumn),
                            Text::Trim(grid[row][column])});
}

/// Logs a failure of `body` as an error that begins with `prefix`, and passes it on.
template <class Body>
auto LoggingFailure(const std::string& prefix, Body body) {
    try {
        return body();
    } catch (...) {
        Log::Error(prefix + DescribeError());
        throw;
    }
}

const Registration registered[] = {
    StaticClass("Quarnel.Google.Spreadsheets").Method("Load", &Load),
    Enum<Area::Type>("Quarnel.Google.Spreadsheets.Table.Area.Type",
                     {{"KeysAndValue", Area::Type::KeysAndValue}, {"Row", Area::Type::Row}}),
    Class<Cell>("Quarnel.Google.Spreadsheets.Table.Cell")
        .Field("_position", &Cell::position)
        .Field("_keysRow", &Cell::keysRow)
        .Field("_keysColumn", &Cell::keysColumn)
        .Field("_value", &Cell::value),
    Class<Cell::Position>("Quarnel.Google.Spreadsheets.Table.Cell.Position")
        .Field("x", &Cell::Position::x)
        .Field("y", &Cell::Position::y),
};

} // namespace

const Registration Table::registered =
    Class<Table>("Quarnel.Google.Spreadsheets.Table")
        .State("_csvData", &Table::_csvData)
        .State("_areas", &Table::_areas)
        .State("_parseLikeRowsList", &Table::_parseLikeRowsList)
        .State("_parseLikeKeysAndValueList", &Table::_parseLikeKeysAndValueList)
        .State("OnCell", &Table::OnCell)
        .State("OnParseFinished", &Table::OnParseFinished)
        .Method(
            "Create", +[](std::string csvData) { return New<Table>(std::move(csvData)); })
        .Method("CreateArea", &Table::CreateArea)
        .Method("RegisterForParseLikeRows", &Table::RegisterForParseLikeRows)
        .Method("RegisterForParseLikeKeysAndValue", &Table::RegisterForParseLikeKeysAndValue)
        .Method("Parse", &Table::Parse)
        .Method("AddCell", &Table::AddCell);

const Registration Area::registered = Class<Area>("Quarnel.Google.Spreadsheets.Table.Area")
                                          .State("Rect", &Area::Rect)
                                          .State("OnCell", &Area::OnCell)
                                          .State("OnRow", &Area::OnRow)
                                          .State("_lastRowIndex", &Area::_lastRowIndex)
                                          .State("optionsColumns", &Area::optionsColumns)
                                          .State("optionsRows", &Area::optionsRows)
                                          .Property("x", &Area::X)
                                          .Property("y", &Area::Y)
                                          .Property("width", &Area::Width)
                                          .Property("height", &Area::Height)
                                          .Method("SetRow", &Area::SetRow);

int Area::X() const {
    return Math::ToInt32(Rect.x);
}

int Area::Y() const {
    return Math::ToInt32(Rect.y);
}

int Area::Width() const {
    return Math::ToInt32(Rect.width);
}

int Area::Height() const {
    return Math::ToInt32(Rect.height);
}

void Area::SetRow(int index, const std::vector<std::string>& cells) {
    if (index > _lastRowIndex) {
        _lastRowIndex = index;
        OnRow.Required()(cells);
    }
}

Ref<Area> Table::CreateArea(Rect rect, Area::Type /*type*/) {
    const auto area = New<Area>();
    area->Rect = rect;
    _areas.push_back(area);
    return area;
}

void Table::Parse() {
    const Ref<Table> keptAlive = this;
    const Grid grid = SplitIntoCells(_csvData);
    LoggingFailure("", [&] { ForEachCellInAreas(grid, _parseLikeRowsList, &DeliverRow); });
    if (_parseLikeKeysAndValueList.empty())
        return;
    LoggingFailure("Parse: e = ", [&] {
        ForEachCellInAreas(grid, _parseLikeKeysAndValueList, &DeliverKeyedValue);
        OnParseFinished();
    });
}

Task<Ref<Table>> Load(std::string url) {
    const auto request = LoggingFailure("Spreadsheets connect to url 1: e = ", [&] { return WebRequest::Get(url); });
    co_await request;
    if (!request->Succeeded()) {
        Log::Error("Spreadsheets connect to url " + url + "; www.error = " + request->ErrorText());
        co_return nullptr;
    }
    co_return LoggingFailure("", [&] { return New<Table>(request->Body()); });
}

} // namespace Quarnel::Google::Spreadsheets
