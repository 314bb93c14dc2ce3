/*
 * Checks content files against the size and SHA-256 of their remote record, so that damaged
 * downloads are refused when read and count as not on the device.
 */
#include "engine/content/locations.h"

#include "engine/core/encoding.h"
#include "engine/core/files.h"
#include "engine/core/reflection.h"

namespace Zendra {
namespace {

const auto registered =
    Class<ContentLocation>("Zendra.ContentLocation").State("primaryKey", &ContentLocation::primaryKey);

} // namespace

bool ContentLocation::Remote::Matches(std::string_view bytes) const {
    // The cheap size test runs first, so a truncated file is refused without hashing it.
    return std::ssize(bytes) == size && Sha256Hex(bytes) == sha256;
}

std::string ContentLocation::Read() const {
    std::string bytes = Files::Read(file);
    if (remote && !remote->Matches(bytes))
        throw IoError("The file does not match the SHA-256 in its catalog.");
    return bytes;
}

bool ContentLocation::IsOnDevice() const {
    try {
        return !remote || remote->Matches(Files::Read(file));
    } catch (const IoError&) {
        return false;
    }
}

} // namespace Zendra
