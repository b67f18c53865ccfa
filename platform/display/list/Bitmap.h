#pragma once

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/DisplayObject.h"
#include "platform/display/list/PixelSnapping.h"

namespace platform {

// Shows a BitmapData with its top-left corner at the local origin. Several bitmaps may
// share one BitmapData; changes to its pixels show on the next frame.
class Bitmap : public DisplayObject {
public:
    // Makes the class known by name; run once by the boot.
    static void registerClass();

    explicit Bitmap(Ref<BitmapData> bitmapData = nullptr,
                    PixelSnapping pixelSnapping = PixelSnapping::AUTO, bool smoothing = false)
        : pixelSnapping(pixelSnapping), smoothing(smoothing), _bitmapData(std::move(bitmapData)) {}

    const Ref<BitmapData>& get_bitmapData() const { return _bitmapData; }
    void set_bitmapData(const Ref<BitmapData>& v) { _bitmapData = v; }
    PixelSnapping pixelSnapping;
    bool smoothing;

    std::string toString() const override { return "[object Bitmap]"; }

protected:
    Rectangle contentBounds() const override;
    bool hitTestContent(double localX, double localY) const override;
    void emitContent(RenderList& list, const RenderState& state) const override;

private:
    Ref<BitmapData> _bitmapData;
};

}  // namespace platform
