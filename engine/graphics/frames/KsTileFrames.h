#pragma once

#include <string>
#include <vector>

#include "engine/graphics/frames/KsFramesCollection.h"
#include "platform/runtime/Dynamic.h"

namespace kestrel {

// A rectangle of a graphic, or one atlas frame, cut into a grid of equal tiles with optional
// spacing; frames are stored row by row (frame number = row * numCols + column). The makers
// return an equal grid already registered with the graphic instead of cutting it again.
class KsTileFrames : public KsFramesCollection {
public:
    explicit KsTileFrames(KsGraphic* parent);
    ~KsTileFrames() override;

    static void registerClass();

    platform::Ref<KsFrame> atlasFrame;
    platform::Ref<KsRect> region;
    platform::Ref<KsPoint> tileSize;
    platform::Ref<KsPoint> tileSpacing;
    int numRows = 0;
    int numCols = 0;

    static platform::Ref<KsTileFrames> findFrame(
        const platform::Ref<KsGraphic>& graphic, const platform::Ref<KsPoint>& tileSize,
        const platform::Ref<KsRect>& region = nullptr,
        const platform::Ref<KsFrame>& atlasFrame = nullptr,
        const platform::Ref<KsPoint>& tileSpacing = nullptr);
    static platform::Ref<KsTileFrames> fromGraphic(const platform::Ref<KsGraphic>& graphic,
                                                   const platform::Ref<KsPoint>& tileSize,
                                                   platform::Ref<KsRect> region = nullptr,
                                                   platform::Ref<KsPoint> tileSpacing = nullptr);
    // Source: an asset identifier, a BitmapData or a KsGraphic (through the bitmap cache).
    static platform::Ref<KsTileFrames> fromRectangle(
        const platform::Dynamic& source, const platform::Ref<KsPoint>& tileSize,
        const platform::Ref<KsRect>& region = nullptr,
        const platform::Ref<KsPoint>& tileSpacing = nullptr);
    // The grid of a copy of the source with `tileSpacing` inserted between its tiles.
    static platform::Ref<KsTileFrames> fromBitmapWithSpacings(
        const platform::Dynamic& source, const platform::Ref<KsPoint>& tileSize,
        const platform::Ref<KsPoint>& tileSpacing, const platform::Ref<KsRect>& region = nullptr);
    // One atlas frame (maybe trimmed and turned) cut into tiles of its full picture.
    static platform::Ref<KsTileFrames> fromFrame(const platform::Ref<KsFrame>& frame,
                                                 const platform::Ref<KsPoint>& tileSize,
                                                 platform::Ref<KsPoint> tileSpacing = nullptr);
    // One row of existing frames of one graphic, all of one source size; else null.
    static platform::Ref<KsTileFrames> fromFrames(
        const std::vector<platform::Ref<KsFrame>>& frames);
    // The atlas frames whose names start with the prefix, in the order of their numbers.
    static platform::Ref<KsTileFrames> fromAtlasByPrefix(
        const platform::Ref<KsFramesCollection>& atlas, const std::string& prefix);

    virtual bool equals(const platform::Ref<KsPoint>& tileSize,
                        const platform::Ref<KsRect>& region = nullptr,
                        const platform::Ref<KsFrame>& atlasFrame = nullptr,
                        const platform::Ref<KsPoint>& tileSpacing = nullptr);
    void destroy() override;
};

}  // namespace kestrel
