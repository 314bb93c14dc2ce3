/*
 * Builds tiny PNG files byte by byte and decodes them with Texture::Decode, checking the pixels
 * and how damage is reported. GreyPng joins the results of Chunk, which needs BigEndian and Crc,
 * so a test can change one byte at a known offset and know which check must notice. Damaged files
 * are decoded inside StandardErrorOf, which shows that a fault arrives as a FormatError or a
 * logged warning and leaves standard error empty.
 */
#include "engine/render/texture.h"
#include "support/engine_test.h"

#include <cstdio>
#include <unistd.h>

namespace Zendra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string BigEndian(uint32_t number) {
    return {static_cast<char>(number >> 24), static_cast<char>(number >> 16), static_cast<char>(number >> 8),
            static_cast<char>(number)};
}

// Bitwise CRC-32 as PNG uses it: lowest bit first, starting from all ones and inverted at the end.
// The bytes "IEND" give AE 42 60 82.
uint32_t Crc(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// The length counts the data alone, while the CRC covers type and data.
std::string Chunk(std::string_view type, std::string_view data) {
    const std::string body = std::string(type) + std::string(data);
    return BigEndian(static_cast<uint32_t>(data.size())) + body + BigEndian(Crc(body));
}

/// A grey picture of one row, its pixels stored without compression.
std::string GreyPng(std::string_view row) {
    const std::string raw = '\0' + std::string(row);
    // Adler-32 of the uncompressed bytes, which closes a zlib stream. For the row 10 20, raw is 00
    // 10 20 in hex; sum goes 1, 17, 49 and sums goes 1, 18, 67, so the stream ends in 00 43 00 31.
    uint32_t sum = 1;
    uint32_t sums = 0;
    for (const char byte : raw) {
        sum = (sum + static_cast<uint8_t>(byte)) % 65521;
        sums = (sums + sum) % 65521;
    }
    const auto size = static_cast<uint16_t>(raw.size());
    // A stored block gives its length low byte first and then the complement: three raw bytes make
    // 03 00 FC FF. Sixteen bits limit a row to 65534 pixels.
    std::string deflated = {'\x78',
                            '\x01',
                            '\x01',
                            static_cast<char>(size),
                            static_cast<char>(size >> 8),
                            static_cast<char>(~size),
                            static_cast<char>(~size >> 8)};
    deflated += raw + BigEndian(sums << 16 | sum);
    const std::string header = BigEndian(static_cast<uint32_t>(row.size())) + BigEndian(1) + std::string{8, 0, 0, 0, 0};
    return "\x89PNG\r\n\x1A\n" + Chunk("IHDR", header) + Chunk("IDAT", deflated) + Chunk("IEND", "");
}

/// What the process writes to standard error while `body` runs.
template <class Body>
std::string StandardErrorOf(Body&& body) {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    if (!capture) {
        ADD_FAILURE() << "No temporary file for standard error.";
        return {};
    }
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    body();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The duplicated descriptor shares its file offset with capture, so ftell now gives the number
    // of bytes the body wrote.
    std::string written(static_cast<size_t>(std::ftell(capture)), '\0');
    std::fseek(capture, 0, SEEK_SET);
    written.resize(std::fread(written.data(), 1, written.size(), capture));
    std::fclose(capture);
    return written;
}

class PngReading : public Testing::EngineTest {};

TEST_F(PngReading, GreyPixelsComeOutAsOpaqueRgba) {
    const Ref<Texture> texture = Texture::Decode(GreyPng("\x10\x80\xFF"));
    EXPECT_THAT(texture->Pixels(), ElementsAre(Color32(16, 16, 16), Color32(128, 128, 128), Color32(255, 255, 255)));
}

TEST_F(PngReading, AFaultIsOneErrorOfOursAndNothingOnStandardError) {
    const std::string good = GreyPng("\x10\x20");
    const size_t data = good.find("IDAT") + 4;
    std::string badData = good;
    // Seven header bytes and the row's filter byte come first, so this changes the first pixel and
    // the Adler-32 no longer matches.
    badData[data + 8] ^= 0x55;
    std::string badCrc = good;
    // Past the four length bytes of the next chunk lies the last CRC byte of IDAT.
    badCrc[good.find("IEND") - 5] ^= 1;
    const std::pair<std::string, const char*> cases[] = {
        {good.substr(0, data + 3), "the file ends too soon"},
        {badData, "IDAT: incorrect data check"},
        {badCrc, "IDAT: CRC error"},
    };
    for (const auto& [file, message] : cases) {
        const std::string written = StandardErrorOf([&] {
            EXPECT_THAT([&] { Texture::Decode(file); }, testing::ThrowsMessage<FormatError>(HasSubstr(message)));
        });
        EXPECT_EQ(written, "") << message;
    }

    // A broken chunk that the picture does without is a warning in our log.
    std::string text = Chunk("tEXt", std::string_view("Title\0Grey", 10));
    text.replace(text.size() - 4, 4, "crc!");
    std::string extra = good;
    extra.insert(good.find("IDAT") - 4, text);
    const std::string written = StandardErrorOf([&] { EXPECT_EQ(Texture::Decode(extra)->Width(), 2); });
    EXPECT_EQ(written, "");
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("tEXt: CRC error")));
}

} // namespace
} // namespace Zendra
