#pragma once

#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsGraphic;
class KsMatrix;
class KsPoint;

// One batch of a camera's draw stack: a graphic, the options shared by the batch and the flat
// tile records that one drawTiles call renders. A record is x, y, tile id, matrix a, b, c, d,
// then red, green and blue (0..1) only when `colored`, then alpha: 8 or 11 floats.
class KsDrawStackItem : public platform::Object {
public:
    static constexpr int RECORD_LENGTH = 8;
    static constexpr int COLORED_RECORD_LENGTH = 11;

    KsDrawStackItem();
    ~KsDrawStackItem() override;

    static void registerClass();

    platform::Ref<KsGraphic> graphics;
    // Its storage survives reset, so steady scenes allocate nothing.
    std::vector<double> drawData;
    int position = 0;
    platform::Ref<KsDrawStackItem> next;
    bool colored = false;
    int blending = 0;
    bool initialized = false;
    bool antialiasing = false;

    virtual void reset();
    virtual void dispose();
    // Appends one record; a weak coordinate goes back to its pool.
    virtual void setDrawData(const platform::Ref<KsPoint>& coordinate, int ID,
                             const platform::Ref<KsMatrix>& matrix, bool isColored = false,
                             int color = -1, double alpha = 1.0);

    // Appends one value at `position`, growing the storage when needed.
    void push(double value) {
        if (position >= static_cast<int>(drawData.size())) drawData.resize(position + 1);
        drawData[position++] = value;
    }
};

}  // namespace kestrel
