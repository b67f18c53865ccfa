#pragma once

#include "engine/core/group/KsTypedSpriteGroup.h"
#include "platform/runtime/Array.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsAnimation;
class KsPoint;

// A fading trail behind a sprite: a group of copies that show where the sprite was a few
// updates ago, each older copy more transparent. Every `delay` updates the sprite's position
// (and, when enabled, angle, scale, frame, facing and animation) is recorded at the head of a
// history, and copy i takes record i. The followed sprite is not moved or owned.
//
// Make it with platform::create<KsTrail>(...): the copies are made in afterConstruct.
class KsTrail : public KsSpriteGroup {
public:
    explicit KsTrail(platform::Ref<KsSprite> Target, platform::Dynamic Graphic = nullptr,
                     int Length = 10, int Delay = 3, double Alpha = 0.4, double Difference = 0.05);
    ~KsTrail() override;
    void afterConstruct() override;

    // Makes the class known by name ("kestrel.addons.effects.KsTrail"); run once by the boot.
    static void registerClass();

    platform::Ref<KsSprite> sprite;
    // Updates between two records.
    int delay = 3;
    bool xEnabled = true;
    bool yEnabled = true;
    bool rotationsEnabled = true;
    bool scalesEnabled = true;
    // Only while no graphic of its own is given.
    bool framesEnabled = true;

    int _counter = 0;
    int _trailLength = 0;
    // The graphic the copies show, or null to copy the followed sprite's frames.
    platform::Dynamic _graphic;
    double _transp = 1;
    double _difference = 0;
    // Histories, newest first; each holds at most _trailLength entries.
    platform::Array<platform::Ref<KsPoint>> _recentPositions;
    platform::Array<double> _recentAngles;
    platform::Array<platform::Ref<KsPoint>> _recentScales;
    platform::Array<int> _recentFrames;
    platform::Array<int> _recentFacings;
    platform::Array<platform::Ref<KsAnimation>> _recentAnimations;
    platform::Ref<KsPoint> _spriteOrigin;

    // Empties the histories and hides every copy until new records arrive.
    virtual void resetTrail();
    // Adds copies, each less opaque than the one before.
    virtual void increaseLength(int Amount);
    virtual void changeGraphic(const platform::Dynamic& Graphic);
    virtual void changeValuesEnabled(bool Angle, bool X = true, bool Y = true, bool Scale = true);

    void destroy() override;
    void update(double elapsed) override;

private:
    void record();
    void recordPoint(platform::Array<platform::Ref<KsPoint>>& history, double x, double y);
    template <typename V>
    void recordValue(platform::Array<V>& history, V value);
    void applyRecord(KsSprite& copy, int index);
    platform::Ref<KsSprite> copyAt(int index) const;
};

}  // namespace kestrel
