#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/frames/KsFrameAngle.h"
#include "engine/graphics/frames/KsFrameCollectionType.h"
#include "engine/math/util/IKsDestroyable.h"
// Complete types: the makers' null defaults construct these references at the call site.
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/runtime/KeyedHash.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsFrame;
class KsGraphic;

// The frames cut from one graphic: an ordered list indexed by frame number, a map of the named
// ones, the parent graphic and the collection's kind. Frames are added only through the three
// add operations, which register each stored rectangle as a tile of the parent's tile sheet.
//
// `parent` is a back reference (the graphic lists the collection under its kind and clears the
// reference when it goes away). A collection with a kind registers itself with its parent when
// it is constructed.
class KsFramesCollection : public platform::Object, public IKsDestroyable {
public:
    explicit KsFramesCollection(KsGraphic* parent, KsFrameCollectionType::Value type = nullptr);
    ~KsFramesCollection() override;

    static void registerClass();

    std::vector<platform::Ref<KsFrame>> frames;
    // Names come from atlas descriptions: keyed hashing, so that names built to collide cannot
    // make reading an atlas quadratic.
    std::unordered_map<std::string, platform::Ref<KsFrame>, platform::KeyedHash> framesHash;
    KsGraphic* parent = nullptr;
    KsFrameCollectionType::Value type;

    virtual platform::Ref<KsFrame> getByName(const std::string& name);
    virtual platform::Ref<KsFrame> getByIndex(int index);
    // The first frame with this name; null finds the first frame without a name.
    virtual int getIndexByName(const std::optional<std::string>& name);
    virtual int getFrameIndex(const platform::Ref<KsFrame>& frame);
    void destroy() override;
    // A frame without pixels of the size's width and height.
    virtual platform::Ref<KsFrame> addEmptyFrame(const platform::Ref<KsRect>& size);
    // A grid frame showing `region` (kept by the frame) at its own size.
    virtual platform::Ref<KsFrame> addSpriteSheetFrame(const platform::Ref<KsRect>& region);
    // A possibly trimmed and turned frame; `sourceSize` and `offset` are handed over (their
    // values are copied and they go back to the pool). A name already present returns that
    // frame. A rectangle outside the parent's surface, or a size or offset that is negative
    // or not finite, is refused with a trace line and gives null (the points still go back to
    // the pool; the rectangle stays the caller's).
    virtual platform::Ref<KsFrame> addAtlasFrame(
        const platform::Ref<KsRect>& frame, const platform::Ref<KsPoint>& sourceSize,
        const platform::Ref<KsPoint>& offset, const std::optional<std::string>& name = std::nullopt,
        int angle = KsFrameAngle::ANGLE_0);
    virtual void destroyBitmaps();
    virtual int get_numFrames() const { return static_cast<int>(frames.size()); }

    std::string toString() const override;

protected:
    // Registers the rectangle with the parent's tile sheet, centred on itself; -1 without parent.
    int registerTile(const KsRect& rect);
    // True when the rectangle lies inside the parent's surface (with a trace line when not).
    bool fitsParent(const KsRect& rect, const KsPoint& sourceSize, const KsPoint& offset) const;
};

}  // namespace kestrel
