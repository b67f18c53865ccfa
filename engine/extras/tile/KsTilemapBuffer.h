#pragma once

#include <optional>

#include "engine/math/util/IKsDestroyable.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsCamera;

// The window of a tilemap that one camera can show: how many rows and columns of tiles fit the
// camera, where the last drawn window started and whether it must be drawn again.
class KsTilemapBuffer : public platform::Object, public IKsDestroyable {
public:
    KsTilemapBuffer(int tileWidth, int tileHeight, int widthInTiles, int heightInTiles,
                    const platform::Ref<KsCamera>& camera = nullptr, double scaleX = 1.0,
                    double scaleY = 1.0);
    // A blank buffer (every field 0), for measuring windows.
    KsTilemapBuffer();

    static void registerClass();

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool dirty = false;
    int rows = 0;
    int columns = 0;
    // Unset: the camera decides.
    std::optional<bool> pixelPerfectRender;

    void destroy() override {}
    virtual void updateColumns(int tileWidth, int widthInTiles, double scaleX = 1.0,
                               platform::Ref<KsCamera> camera = nullptr);
    virtual void updateRows(int tileHeight, int heightInTiles, double scaleY = 1.0,
                            platform::Ref<KsCamera> camera = nullptr);
    virtual bool isPixelPerfectRender(const platform::Ref<KsCamera>& camera = nullptr);
};

}  // namespace kestrel
