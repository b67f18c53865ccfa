#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Keys built to defeat the standard library's unkeyed hashes, for tests of tables filled from
// outside input.

// `count` distinct keys of letters and digits that all have one std::hash<std::string> value
// (libstdc++'s MurmurHash64A, whatever its seed). Each key is a row of 16-byte blocks, each
// block one of a pair whose two halves cancel in the hash state; a common suffix keeps them
// colliding, and so does a common prefix whose length is a multiple of 8.
std::vector<std::string> collidingStrings(std::size_t count);

// `count` distinct positive integers that are multiples of the bucket count a std::unordered_map
// has once it holds `count` entries: with std::hash, the identity, they all land in one bucket.
std::vector<std::int32_t> collidingInts(std::size_t count);

// Keys like those above (as many, as long, of the same characters) that do not collide, to
// compare with.
std::vector<std::string> ordinaryStrings(std::size_t count);
std::vector<std::int32_t> ordinaryInts(std::size_t count);

}  // namespace testsupport
