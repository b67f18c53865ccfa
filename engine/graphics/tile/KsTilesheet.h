#pragma once

#include <vector>

#include "engine/math/util/IKsDestroyable.h"
#include "platform/display/list/Tilesheet.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// A graphic's tile sheet: the platform tile sheet plus the rectangles it was given, by tile id,
// so that it can be rebuilt on a new surface with every id unchanged.
class KsTilesheet : public platform::Tilesheet, public IKsDestroyable {
public:
    explicit KsTilesheet(const platform::Ref<platform::BitmapData>& bitmap);

    static void registerClass();

    // Batched draw calls made since the game loop last reset the counter.
    static inline int _DRAWCALLS = 0;

    // Element i is the rectangle registered under tile id i.
    std::vector<platform::Ref<platform::Rectangle>> tileOrder;

    int addTileRect(const platform::Rectangle& rectangle,
                    const platform::Point* centerPoint = nullptr) override;
    void destroy() override;

    // A sheet on `bitmap` with old's rectangles registered again in id order; old is destroyed.
    static platform::Ref<KsTilesheet> rebuildFromOld(
        const platform::Ref<KsTilesheet>& old, const platform::Ref<platform::BitmapData>& bitmap);
};

}  // namespace kestrel
