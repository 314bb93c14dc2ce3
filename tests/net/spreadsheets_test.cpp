#include "net/net_test.h"
#include "net/spreadsheets/spreadsheets.h"
#include "net/spreadsheets/spreadsheets_table_data.h"

namespace Karvo::Testing {
namespace {

using namespace Quarnel::Google;
using Spreadsheets::Table;
using SpreadsheetsThreadTest = NetTest;

TEST_F(SpreadsheetsThreadTest, DownloadsATableAndCutsRowsOnceAndKeyedValuesEveryTime) {
    LoopbackServer server;
    server.Serve("/sheet", {"key,/a/ b/,/\r\ngreeting/hello, Hi ,x\r\n/,y,z\r\nshort"});
    AddContent("Sheet", fmt::format(R"({{"asset": {{"type": "Quarnel.Google.SpreadsheetsTableData",
        "_pathToSpreadsheet": "{}",
        "_tableDataRects": [{{"Name": "all", "Rect": {{"x": 0, "y": 0, "width": 2, "height": 9}}}}]}}}})",
                                    server.Url("/sheet")));
    const auto asset = Content::LoadNow("Sheet").Cast<SpreadsheetsTableData>();
    EXPECT_TRUE(asset->SaveJsonToFileAsync().IsCompleted());
    EXPECT_THROW(asset->GetTableDataRect("other"), KeyNotFoundError);
    EXPECT_FALSE(Finish(Spreadsheets::Load(server.Url("/missing"))));
    EXPECT_THAT(TakeFailures(), ElementsAre(HasSubstr("; www.error = HTTP status 404")));

    const auto table = Finish(Spreadsheets::Load(asset->PathToSpreadsheet()));
    std::vector<std::string> heard;
    const auto rows = table->CreateArea({1, 1, 2, 9}, Table::Area::Type::Row);
    rows->OnRow = [&](const std::vector<std::string>& cells) { heard.push_back(Text::Join(cells, "|")); };
    table->RegisterForParseLikeRows(rows);
    const auto values = table->CreateArea(asset->GetTableDataRect("all"), Table::Area::Type::KeysAndValue);
    values->OnCell = [&](const Table::Cell& cell) {
        heard.push_back(fmt::format("{},{} {} {} {}", cell.position.x, cell.position.y, Text::Join(cell.keysRow, "|"),
                                    Text::Join(cell.keysColumn, "|"), cell.value));
    };
    table->RegisterForParseLikeKeysAndValue(values);
    table->OnParseFinished = [&] { heard.emplace_back("end"); };

    table->Parse();
    table->Parse();
    const std::string cell = "1,1 greeting|hello a|b Hi";
    EXPECT_THAT(heard, ElementsAre("Hi|x", "y|z", cell, "end", cell, "end"));

    rows->Rect.width = 3;
    EXPECT_THROW(table->Parse(), RangeError);
    EXPECT_THAT(TakeFailures(), SizeIs(1));
}

TEST_F(SpreadsheetsThreadTest, CellsWithoutKeysAreSkippedAndOnlyKeyedParsesFinish) {
    std::vector<std::string> heard;
    const auto listen = [&](const Ref<Table>& table, Rect rect, Table::Area::Type type) {
        const auto area = table->CreateArea(rect, type);
        area->OnRow = [&](const std::vector<std::string>& cells) { heard.push_back(Text::Join(cells, "|")); };
        area->OnCell = [&](const Table::Cell& cell) {
            heard.push_back(fmt::format("{},{} {} {} {}", cell.position.x, cell.position.y,
                                        Text::Join(cell.keysRow, "|"), Text::Join(cell.keysColumn, "|"), cell.value));
        };
        table->OnParseFinished = [&] { heard.emplace_back("end"); };
        return area;
    };
    const auto keyed = New<Table>("k,/,b/\nr,1,2\n/,3,4");
    keyed->RegisterForParseLikeKeysAndValue(listen(keyed, {0, 0, 3, 3}, Table::Area::Type::KeysAndValue));
    // The table's own cell event is raised only when a cell is added by hand.
    keyed->OnCell = [&](const Table::Cell& cell) { heard.push_back("added " + cell.value); };
    keyed->Parse();
    EXPECT_THAT(heard, ElementsAre("1,2 r b 2", "end"));
    keyed->AddCell({{0, 0}, {}, {}, "v"});
    EXPECT_EQ(heard.back(), "added v");

    // As graphs make it.
    const std::vector<Value> text = {Value(std::string("a,b\nc,d"))};
    const auto rows = Type::Find("Quarnel.Google.Spreadsheets.Table")
                          ->FindMethod("Create", 1)
                          ->Invoke(Value(), text)
                          .As<Ref<Table>>();
    rows->RegisterForParseLikeRows(listen(rows, {0, 0, 2, 2}, Table::Area::Type::Row));
    rows->RegisterForParseLikeRows(listen(rows, {1, 0, 1, 2}, Table::Area::Type::Row));
    heard.clear();
    rows->Parse();
    EXPECT_THAT(heard, ElementsAre("a|b", "b", "c|d", "d"));
}

} // namespace
} // namespace Karvo::Testing
