#pragma once

#include <string>

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsBasic;
class KsCamera;
class KsPoint;

// A pointing device's position on the game area, on the default camera's view and in the
// world, kept in whole pixels.
class KsPointer : public platform::Object {
public:
    KsPointer() = default;

    static void registerClass();

    int x = 0;
    int y = 0;
    int screenX = 0;
    int screenY = 0;
    int _globalScreenX = 0;
    int _globalScreenY = 0;

    virtual platform::Ref<KsPoint> getWorldPosition(const platform::Ref<KsCamera>& camera = nullptr,
                                                    const platform::Ref<KsPoint>& point = nullptr);
    virtual platform::Ref<KsPoint> getScreenPosition(
        const platform::Ref<KsCamera>& camera = nullptr,
        const platform::Ref<KsPoint>& point = nullptr);
    virtual platform::Ref<KsPoint> toPoint();
    virtual bool overlaps(const platform::Ref<KsBasic>& target,
                          const platform::Ref<KsCamera>& camera = nullptr);
    virtual void setGlobalScreenPositionUnsafe(int newX, int newY);
    virtual void updatePositions();

    std::string toString() const override;
};

}  // namespace kestrel
