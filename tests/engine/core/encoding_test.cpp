/*
 * Checks the byte-level helpers against fixed expected values: Base64 both ways, SHA-256 digests,
 * and the little-endian writer and reader. Decoding is strict and throws on bad text, while the
 * byte streams do not throw at their end but count what did not fit.
 */
#include "engine/core/byte_stream.h"
#include "engine/core/encoding.h"
#include "engine/core/errors.h"

#include <gtest/gtest.h>

namespace Zendra {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(Base64, MatchesTheStandardAndRefusesAnythingElse) {
    // One, two and six bytes cover two, one and no padding signs; the last case produces both +
    // and /.
    const std::pair<std::string_view, std::string_view> cases[]{
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xFE", "+//+"}};
    for (auto [bytes, text] : cases) {
        EXPECT_EQ(ToBase64(bytes), text);
        EXPECT_EQ(FromBase64(text), Bytes(bytes.begin(), bytes.end()));
    }
    // Whitespace is skipped wherever it stands, even inside a group of four.
    EXPECT_EQ(FromBase64(" Zm\r\n8=\n"), (Bytes{'f', 'o'}));
    // Refused are missing or surplus padding, anything after the padding, the URL-safe letters -
    // and _, and bytes outside ASCII.
    for (auto text : {"Zg", "Zg=", "Z===", "====", "Zm9v=", "Zg==Zg==", "Z=g=", "Zm-_", "Zm9\xFF"})
        EXPECT_THROW(FromBase64(text), FormatError) << text;
}

TEST(Sha256, GivesTheSameDigestWholeOrInPieces) {
    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(Sha256Hex("abc"), abc);
    Sha256 digest;
    // Reading the digest before any input gives that of no bytes, and it must not disturb the
    // state: the pieces added next still give the digest of abc.
    EXPECT_EQ(digest.Hex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    digest.Add("a");
    digest.Add(Bytes{'b', 'c'});
    EXPECT_EQ(digest.Hex(), abc);
}

TEST(ByteStream, IsLittleEndianAndCountsWhatPassesTheEnd) {
    ByteWriter writer(10);
    writer.WriteInt32(-2);
    writer.WriteFloat(1);
    // 8 of the 10 bytes are used, so these 4 do not fit. The write is dropped whole and counted,
    // which leaves room for the 2 bytes that follow.
    writer.WriteInt32(5);
    writer.WriteBytes(Bytes{7, 8});
    EXPECT_EQ(writer.Bytes(), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0x80, 0x3F, 7, 8}));
    EXPECT_EQ(writer.FailedWrites(), 1u);

    ByteReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadInt32(), -2);
    EXPECT_EQ(reader.ReadFloat(), 1);
    // Just 2 bytes are left, so this read gives 0 and does not move on. The run of 3 also fails
    // and is zeroed, and then a run of 2 still gets 7 and 8.
    EXPECT_EQ(reader.ReadInt32(), 0);
    Bytes run{9, 9, 9};
    reader.ReadBytes(run);
    EXPECT_EQ(run, (Bytes{0, 0, 0}));
    reader.ReadBytes(std::span(run).first(2));
    EXPECT_EQ(run, (Bytes{7, 8, 0}));
    EXPECT_EQ(reader.FailedReads(), 2u);
}

} // namespace
} // namespace Zendra
