#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Keys built to collide in the standard library's hash tables, for tests of what a reader does
// with keys an attacker chose.
namespace testsupport {

// `count` distinct strings of UTF-8 text (ASCII letters and digits, and two-byte characters), all
// of one length, that libstdc++'s std::hash<std::string> (MurmurHash64A) maps to one value,
// whatever its seed: n blocks of 16 bytes give 2^n keys.
// Each 8-byte chunk k enters the hash as h = (h ^ mix(k)) * m with m odd, and an xor of the top
// bit commutes with that multiplication; so for a chunk a and the chunk a' with
// mix(a') = mix(a) ^ 2^63, the blocks "aa" and "a'a'" leave the hash's state alike.
std::vector<std::string> collidingKeys(std::size_t count);

// `count` distinct integers that are multiples of the bucket count a std::unordered_map reaches
// holding `count` entries: in the full table they all fall into one bucket.
std::vector<long long> bucketCollidingIntegers(std::size_t count);

}  // namespace testsupport
