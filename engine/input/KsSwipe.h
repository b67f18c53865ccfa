#pragma once

#include <string>

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsPoint;

// One completed press-and-release gesture of a pointer: its source, where it was pressed and
// released (screen pixels of the default camera) and when. The input managers append swipes to
// KsG::swipes; the game object empties that list at the end of every update.
class KsSwipe : public platform::Object {
public:
    // `startPosition` is shared with the source; the end time is the game clock now.
    KsSwipe(int ID, const platform::Ref<KsPoint>& startPosition,
            const platform::Ref<KsPoint>& endPosition, double startTimeInTicks);
    ~KsSwipe() override;

    static void registerClass();

    int ID;
    platform::Ref<KsPoint> startPosition;
    platform::Ref<KsPoint> endPosition;
    double _startTimeInTicks;
    double _endTimeInTicks;

    // Straight-line length from start to end, screen pixels.
    virtual double get_distance() const;
    // Bearing from start to end in degrees (0 up, 90 right).
    virtual double get_angle() const;
    // Seconds from press to release.
    virtual double get_duration() const;

    std::string toString() const override;
};

}  // namespace kestrel
