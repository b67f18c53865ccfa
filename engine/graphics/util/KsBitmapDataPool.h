#pragma once

#include <optional>

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
class Rectangle;
}  // namespace platform

namespace kestrel {

class KsBitmapDataPoolNode;

// One global pool of spare bitmaps, newest first, bounded by `maxLength`; when full, the oldest
// is disposed to make room. Bitmaps taken belong to the caller; bitmaps given belong to the pool.
class KsBitmapDataPool : public platform::Object {
public:
    KsBitmapDataPool() = delete;

    static void registerClass();
    // Makes the scratch rectangle; run by the engine's boot (initEngineStatics).
    static void initClass();

    // Written through set_maxLength.
    static int maxLength;
    static int length;
    static platform::Ref<KsBitmapDataPoolNode> _head;
    static KsBitmapDataPoolNode* _tail;
    static platform::Ref<platform::Rectangle> _rect;

    // The newest pooled bitmap of this transparency that is large enough (or exactly this size),
    // refilled over (0, 0, width, height) when a colour is given; else a new bitmap filled with
    // the colour or opaque white.
    static platform::Ref<platform::BitmapData> get(int width, int height, bool transparent = true,
                                                   std::optional<int> fillColor = std::nullopt,
                                                   bool exactSize = false);
    static void put(const platform::Ref<platform::BitmapData>& bmd);
    static void clear();
    static int set_maxLength(int value);

private:
    static void evictTail();
    static void unlink(KsBitmapDataPoolNode* node);
};

}  // namespace kestrel
