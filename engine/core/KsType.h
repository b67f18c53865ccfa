#pragma once

namespace kestrel {

// The object kinds by which overlap and collision code tells objects, groups, sprite groups and
// tilemaps apart without looking at classes. Stored as a plain integer in `kestrelType`.
class KsType {
public:
    static constexpr int NONE = 0;
    static constexpr int OBJECT = 1;
    static constexpr int GROUP = 2;
    static constexpr int TILEMAP = 3;
    static constexpr int SPRITEGROUP = 4;

    // Makes the kinds known by name ("kestrel.KsType"); run once by the boot.
    static void registerClass();
};

}  // namespace kestrel
