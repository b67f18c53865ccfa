#pragma once

#include "platform/runtime/Ref.h"

namespace platform {

// Volume and pan given to a playing sound. Channels copy it: changing a transform after
// handing it over changes nothing until it is handed over again.
class SoundTransform : public Object {
public:
    static void registerClass();

    // `volume` 0 is silent and 1 full; `panning` runs from -1 (left only) to 1 (right only).
    explicit SoundTransform(double volume = 1, double panning = 0)
        : _volume(volume), _pan(panning) {}

    double get_volume() const { return _volume; }
    double set_volume(double value) { return _volume = value; }
    double get_pan() const { return _pan; }
    double set_pan(double value) { return _pan = value; }

    Ref<SoundTransform> clone() const;

private:
    double _volume;
    double _pan;
};

}  // namespace platform
