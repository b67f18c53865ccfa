#pragma once

#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {
class KsSprite;
class KsTypedEmitter;
}  // namespace kestrel

// The column of water thrown up where a boat or a submarine goes down: a row of water sprites,
// 14 px apart and highest in the middle, that shoot up and fall back, plus a burst of 75 spray
// particles. Not a member of any group: it lives while its tweens hold it and ends itself
// after 8 s.
//
// Make with platform::create<Splash>(x, y, nb, maxH): the constructor only stores its values,
// the splash is built and started in afterConstruct.
class Splash : public platform::Object {
public:
    Splash(double x = 0, double y = 0, int nb = 0, double maxH = 0);
    void afterConstruct() override;

    // Makes the class known by name ("Splash"); run by the boot.
    static void registerClass();

    // x of the left column, y of the base.
    double x = 0;
    double y = 0;
    // Column count asked for.
    int nb = 0;
    // Number of left columns: the integer ceiling of nb / 2.
    int mid = 0;
    // Largest vertical scale of the columns before the randomness.
    double maxH = 0;
    // Target vertical scale of each left column.
    std::vector<double> arrayH;
    // The column sprites, left columns first.
    std::vector<platform::Ref<kestrel::KsSprite>> arraySplash;
    // The spray.
    platform::Ref<kestrel::KsTypedEmitter> emitWater;

    virtual void fallSplash(int index);
    virtual void removeSplash(int index);
    virtual void end();

private:
    void addColumn(double columnX, double targetScaleY, double seconds);
    void startSpray();
};
