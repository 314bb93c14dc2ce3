#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Zendra {

/// The standard alphabet, padded, on one line (RFC 4648, section 4).
std::string ToBase64(std::span<const uint8_t> bytes);
std::string ToBase64(std::string_view bytes);
/// Skips blanks, tabs and line breaks; FormatError for any other foreign character and for wrong padding.
std::vector<uint8_t> FromBase64(std::string_view text);

/// A SHA-256 digest of bytes that arrive piece by piece.
class Sha256 {
public:
    Sha256();
    ~Sha256();

    void Add(std::span<const uint8_t> bytes);
    void Add(std::string_view bytes);
    /// The digest of all that was added so far, as 64 lower-case digits.
    std::string Hex() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

std::string Sha256Hex(std::span<const uint8_t> bytes);
std::string Sha256Hex(std::string_view bytes);

} // namespace Zendra
