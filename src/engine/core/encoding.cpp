/*
 * Turns bytes into Base64 and back, and computes SHA-256 digests through OpenSSL's EVP interface.
 * Both Base64 directions push their input into a small bit buffer and draw from it in units of the
 * other size. The digest class keeps one OpenSSL context for its lifetime, and the Sha256Hex
 * functions wrap it for data that is at hand in one piece.
 */
#include "engine/core/encoding.h"

#include "engine/core/errors.h"

#include <array>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace Zendra {
namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int BitsPerDigit = 6;
constexpr int BitsPerByte = 8;
constexpr size_t DigitsPerGroup = 4;
constexpr size_t MaxPadding = 2;

/// By character; -1 outside the alphabet.
constexpr auto DigitValues = [] {
    std::array<int8_t, 256> values;
    values.fill(-1);
    for (size_t i = 0; i < Alphabet.size(); ++i)
        values[static_cast<uint8_t>(Alphabet[i])] = static_cast<int8_t>(i);
    return values;
}();

std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void CheckDigest(bool succeeded) {
    if (!succeeded)
        throw InvalidOperationError("The SHA-256 digest could not be computed.");
}

} // namespace

std::string ToBase64(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * DigitsPerGroup);
    uint32_t bits = 0;
    int bitCount = 0;
    for (uint8_t byte : bytes) {
        bits = bits << BitsPerByte | byte;
        // Only the lowest bitCount bits are still pending; older ones shift out of the top
        // unnoticed, and the remainder by 64 masks them. The single byte 77 gives 77 >> 2 = 19,
        // "T", then (77 << 4) % 64 = 16, "Q", and padding makes it "TQ==".
        for (bitCount += BitsPerByte; bitCount >= BitsPerDigit; bitCount -= BitsPerDigit)
            text += Alphabet[(bits >> (bitCount - BitsPerDigit)) % Alphabet.size()];
    }
    if (bitCount > 0)
        text += Alphabet[(bits << (BitsPerDigit - bitCount)) % Alphabet.size()];
    while (text.size() % DigitsPerGroup != 0)
        text += '=';
    return text;
}

std::string ToBase64(std::string_view bytes) {
    return ToBase64(AsBytes(bytes));
}

std::vector<uint8_t> FromBase64(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / DigitsPerGroup * 3);
    uint32_t bits = 0;
    int bitCount = 0;
    size_t digits = 0;
    size_t padding = 0;
    // Going through unsigned bytes keeps characters above 127 from becoming negative indexes into
    // the table.
    for (uint8_t character : AsBytes(text)) {
        // NOLINTNEXTLINE(bugprone-signed-char-misuse): the table holds -1 for what is no digit
        if (int value = DigitValues[character]; value >= 0 && padding == 0) {
            ++digits;
            bits = bits << BitsPerDigit | static_cast<uint32_t>(value);
            bitCount += BitsPerDigit;
            if (bitCount >= BitsPerByte) {
                bitCount -= BitsPerByte;
                bytes.push_back(static_cast<uint8_t>(bits >> bitCount));
            }
        } else if (character == '=') {
            ++padding;
        } else if (character != ' ' && character != '\t' && character != '\r' && character != '\n') {
            throw FormatError("The text is not valid Base64: it holds a foreign or misplaced character.");
        }
    }
    // Blanks are not counted. The two tests together also refuse a last group with a single digit,
    // which holds too few bits for a byte: "T===" has three signs of padding. An empty text passes
    // and gives no bytes.
    if (padding > MaxPadding || (digits + padding) % DigitsPerGroup != 0)
        throw FormatError("The text is not valid Base64: its length or padding is wrong.");
    return bytes;
}

struct Sha256::State {
    // Members are initialised before this body runs, so the check sees the result of
    // EVP_MD_CTX_new, which is null on failure.
    State() { CheckDigest(context != nullptr); }

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

Sha256::Sha256() : _state(std::make_unique<State>()) {
    CheckDigest(EVP_DigestInit_ex(_state->context.get(), EVP_sha256(), nullptr));
}

// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
Sha256::~Sha256() = default;

void Sha256::Add(std::span<const uint8_t> bytes) {
    CheckDigest(EVP_DigestUpdate(_state->context.get(), bytes.data(), bytes.size()));
}

void Sha256::Add(std::string_view bytes) {
    Add(AsBytes(bytes));
}

std::string Sha256::Hex() const {
    // Finishing spends a context, so a copy is finished.
    State copy;
    std::array<uint8_t, SHA256_DIGEST_LENGTH> digest;
    // The running context stays unfinished, so Add may follow and Hex may be called again.
    CheckDigest(EVP_MD_CTX_copy_ex(copy.context.get(), _state->context.get()) &&
                EVP_DigestFinal_ex(copy.context.get(), digest.data(), nullptr));
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string Sha256Hex(std::span<const uint8_t> bytes) {
    Sha256 digest;
    digest.Add(bytes);
    return digest.Hex();
}

std::string Sha256Hex(std::string_view bytes) {
    return Sha256Hex(AsBytes(bytes));
}

} // namespace Zendra
