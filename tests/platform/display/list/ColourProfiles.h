#pragma once

#include <cstdint>
#include <string>

// ICC colour profiles made by the tests, for the colour profile chunk (iCCP) of PNG pictures.
namespace picturetest {

// An sRGB display profile (ICC version 2) that libpng takes for one of the standard sRGB
// profiles it knows. libpng knows them by their length, rendering intent and checksums
// (Adler-32 and CRC-32 of the whole profile), and by the MD5 in the header of those that have
// one: this profile has the length (3024 bytes), intent (media-relative) and checksums of the one
// that has none, the checksums fitted through spare bytes in a private tag.
std::string standardSrgbProfile();

// The start of an RGB display profile, up to its (empty) tag table: what libpng checks before it
// takes memory for the whole length that the profile states, `statedBytes`.
std::string profileStating(std::uint32_t statedBytes);

}  // namespace picturetest
