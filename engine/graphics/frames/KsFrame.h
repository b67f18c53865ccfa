#pragma once

#include <optional>
#include <string>

#include "engine/graphics/frames/KsFrameAngle.h"
#include "engine/graphics/frames/KsFrameType.h"
#include "engine/math/util/IKsDestroyable.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
}

namespace kestrel {

class KsGraphic;
class KsMatrix;
class KsPoint;
class KsRect;

// One picture cut from a cached graphic: the rectangle of the graphic's surface that holds its
// pixels, where that rectangle lies inside the untrimmed picture, its tile id in the graphic's
// tile sheet, and lazily painted bitmaps of the picture and its mirror images.
//
// `parent` is a back reference: the graphic owns its collections, which own their frames; the
// graphic clears it when it goes away.
class KsFrame : public platform::Object, public IKsDestroyable {
public:
    explicit KsFrame(KsGraphic* parent);
    ~KsFrame() override;

    static void registerClass();

    std::optional<std::string> name;
    platform::Ref<KsRect> frame;
    KsGraphic* parent = nullptr;
    int tileID = -1;
    int angle = KsFrameAngle::ANGLE_0;
    platform::Ref<KsPoint> sourceSize;
    platform::Ref<KsPoint> offset;
    platform::Ref<KsPoint> center;
    int type = KsFrameType::REGULAR;
    platform::Ref<platform::BitmapData> _bitmapData;
    platform::Ref<platform::BitmapData> _hReversedBitmapData;
    platform::Ref<platform::BitmapData> _vReversedBitmapData;
    platform::Ref<platform::BitmapData> _hvReversedBitmapData;

    // Turns a placement matrix for frames stored turned; returns the same matrix.
    virtual platform::Ref<KsMatrix> prepareFrameMatrix(const platform::Ref<KsMatrix>& mat);
    // The picture at its full source size, painted into `bmd` when that has exactly this size
    // (a bitmap of any other size is disposed), else into a new bitmap.
    virtual platform::Ref<platform::BitmapData> paintOnBitmap(
        platform::Ref<platform::BitmapData> bmd = nullptr);
    virtual platform::Ref<platform::BitmapData> getBitmap();
    virtual platform::Ref<platform::BitmapData> getHReversedBitmap();
    virtual platform::Ref<platform::BitmapData> getVReversedBitmap();
    virtual platform::Ref<platform::BitmapData> getHVReversedBitmap();
    virtual void destroyBitmaps();
    void destroy() override;
    // A destroyed frame (its collection or its graphic went away) has nothing left to draw.
    bool isDestroyed() const { return _destroyed; }

    std::string toString() const override;

protected:
    // A transparent bitmap of the picture's size, every pixel 0.
    platform::Ref<platform::BitmapData> newPictureBitmap() const;
    // True when `bmd` is exactly the picture's size.
    bool fitsPicture(const platform::BitmapData& bmd) const;
    // The picture drawn through the shared matrix after scaling and translating it.
    platform::Ref<platform::BitmapData> mirrored(double scaleX, double scaleY, double tx,
                                                 double ty);

private:
    bool _destroyed = false;
};

}  // namespace kestrel
