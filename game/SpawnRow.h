#pragma once

// One horizontal lane that boats or submarines sail along: its y and two reservation flags.
// The row is busy while either flag is set. The spawner sets both when it places an enemy; a
// timer clears one of them 3 s later and the enemy clears the other when it ends.
struct SpawnRow {
    double y = 0;
    bool flag1 = false;
    bool flag2 = false;

    bool busy() const noexcept { return flag1 || flag2; }
    // Clears flag 1 or flag 2; any other number changes nothing.
    void clearFlag(int flag) noexcept {
        if (flag == 1) flag1 = false;
        if (flag == 2) flag2 = false;
    }
};
