// Spreadsheet text, cut into rows and keyed values. The first line may place the two areas: "x y width height" for
// the rows, then the same for the keyed values, in cells; the rest is the table's text.
#include "net/spreadsheets/spreadsheets.h"
#include "support/fuzz_engine.h"

namespace {

using namespace Zendra;
using Karvo::Fuzzing::Require;
using Quarnel::Google::Spreadsheets::Table;

constexpr int placedNumbers = 8;

/// The areas of the first line, or none when it does not place them.
std::optional<std::array<Rect, 2>> Placed(std::string_view line) {
    const std::vector<std::string> words = Text::Split(line, ' ');
    if (words.size() != placedNumbers)
        return std::nullopt;
    std::array<float, placedNumbers> numbers{};
    for (int index = 0; index < placedNumbers; ++index) {
        const auto number = Text::TryParseInt32(words[index]);
        if (!number)
            return std::nullopt;
        numbers[index] = static_cast<float>(*number);
    }
    return std::array{Rect(numbers[0], numbers[1], numbers[2], numbers[3]),
                      Rect(numbers[4], numbers[5], numbers[6], numbers[7])};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Karvo::Fuzzing::FuzzEngine::Get();
    const std::string_view input = Karvo::Fuzzing::AsText(data, size);
    const auto [first, rest] = Karvo::Fuzzing::SplitAt(input, "\n");
    const auto placed = Placed(first);
    const auto areas = placed.value_or(std::array{Rect(0, 0, 3, 100), Rect(0, 0, 8, 100)});
    const auto table = New<Table>(std::string(placed ? rest : input));

    int rows = 0;
    const auto rowArea = table->CreateArea(areas[0], Table::Area::Type::Row);
    rowArea->OnRow = [&](const std::vector<std::string>& cells) {
        Require(std::ssize(cells) == rowArea->Width(), "a row holds as many cells as its area is wide");
        ++rows;
    };
    table->RegisterForParseLikeRows(rowArea);
    const auto valueArea = table->CreateArea(areas[1], Table::Area::Type::KeysAndValue);
    valueArea->OnCell = [&](const Table::Cell& cell) {
        Require(!cell.keysRow.empty() && !cell.keysColumn.empty(), "a keyed value has keys");
        Require(cell.position.x > 0 && cell.position.y > 0, "a keyed value lies past its area's keys");
    };
    table->RegisterForParseLikeKeysAndValue(valueArea);
    bool finished = false;
    table->OnParseFinished = [&] { finished = true; };

    try {
        table->Parse();
        Require(finished, "a parse that ends tells so");
        // A second parse delivers no row again.
        rows = 0;
        table->Parse();
        Require(rows == 0, "rows are delivered once");
    } catch (const RangeError&) {
        // An area that reaches past the cells of a row: logged and raised.
    }
    return 0;
}
