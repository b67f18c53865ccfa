#pragma once

#include <optional>
#include <vector>

#include "engine/extras/tile/KsBaseTilemap.h"
#include "platform/display/list/BlendMode.h"

namespace platform {
class ColorTransform;
class Point;
class Rectangle;
}  // namespace platform

namespace kestrel {

class KsCallbackPoint;
class KsFramesCollection;
class KsGraphic;
class KsMatrix;
class KsSprite;
class KsTilemapBuffer;

// The tilemap: cuts its tile sheet into frames, keeps one KsTile record per tile value and
// draws the cells each camera can show through that camera's draw stack, one window
// (KsTilemapBuffer) per camera.
// Make it with platform::create<KsTilemap>(): the set-up runs after construction.
class KsTilemap : public KsBaseTilemap {
public:
    KsTilemap();
    ~KsTilemap() override;
    void afterConstruct() override;

    static void registerClass();

    double tileScaleHack = 1.0;
    platform::Ref<KsCallbackPoint> scale;
    platform::Ref<KsFramesCollection> frames;
    platform::Ref<KsGraphic> graphic;
    int color = 0xFFFFFF;
    double alpha = 1.0;
    platform::Ref<platform::ColorTransform> colorTransform;
    std::optional<platform::BlendMode> blend;
    platform::Ref<platform::Point> _flashPoint;
    platform::Ref<platform::Rectangle> _flashRect;
    // Entry i belongs to the map's i-th camera; cameras never drawn on have no entry (null).
    std::vector<platform::Ref<KsTilemapBuffer>> _buffers;
    int _tileWidth = 0;
    int _tileHeight = 0;
    double _scaledTileWidth = 0;
    double _scaledTileHeight = 0;
    platform::Ref<platform::Point> _helperPoint;
    int _blendInt = 0;
    platform::Ref<KsMatrix> _matrix;

    // Measures windows; never drawn.
    static KsTilemapBuffer& _helperBuffer();

    // --- hooks
    void updateTile(int index) override;
    void cacheGraphics(int tileWidth, int tileHeight,
                       const platform::Dynamic& tileGraphic) override;
    void initTileObjects() override;
    void updateMap() override;
    void computeDimensions() override;
    int getTileIndexByCoords(const platform::Ref<KsPoint>& coord) override;
    platform::Ref<KsPoint> getTileCoordsByIndex(int index, bool midpoint = true) override;
    bool ray(const platform::Ref<KsPoint>& start, const platform::Ref<KsPoint>& end,
             platform::Ref<KsPoint> result = nullptr, double resolution = 1) override;
    bool overlapsWithCallback(const platform::Ref<KsObject>& object,
                              const OverlapCallback& callback = nullptr,
                              bool flipCallbackParams = false,
                              const platform::Ref<KsPoint>& position = nullptr) override;
    void setDirty(bool dirty = true) override;

    // --- own operations
    platform::Ref<KsFramesCollection> get_frames() const;
    platform::Ref<KsGraphic> get_graphic() const;
    int get_color() const { return color; }
    double get_alpha() const { return alpha; }
    virtual platform::Ref<KsFramesCollection> set_frames(
        const platform::Ref<KsFramesCollection>& value);
    virtual std::optional<std::vector<platform::Ref<KsPoint>>> getTileCoords(int index,
                                                                             bool midpoint = true);
    virtual void follow(platform::Ref<KsCamera> camera = nullptr, int border = 0,
                        bool updateWorld = false);
    virtual platform::Ref<KsSprite> tileToKsSprite(int X, int Y, int newTile = 0);
    virtual void updateBuffers();
    virtual void drawTilemap(KsTilemapBuffer& buffer, const platform::Ref<KsCamera>& camera);
    virtual platform::Ref<KsTilemapBuffer> createBuffer(const platform::Ref<KsCamera>& camera);
    virtual void onGameResize(int width, int height);
    virtual platform::Ref<KsGraphic> set_graphic(const platform::Ref<KsGraphic>& value);
    virtual double set_alpha(double value);
    virtual int set_color(int value);
    virtual void updateColorTransform();
    virtual std::optional<platform::BlendMode> set_blend(std::optional<platform::BlendMode> value);
    virtual void setScaleXYCallback(const platform::Ref<KsPoint>& point);
    virtual void setScaleXCallback(const platform::Ref<KsPoint>& point);
    virtual void setScaleYCallback(const platform::Ref<KsPoint>& point);

    // --- overrides of KsObject
    void destroy() override;
    void draw() override;
    void drawDebugOnCamera(const platform::Ref<KsCamera>& camera) override;
    std::optional<bool> set_pixelPerfectRender(std::optional<bool> value) override;

private:
    // The first column and row of the window `buffer` shows on `camera`, clamped to the grid.
    void windowStart(const KsTilemapBuffer& buffer, const KsCamera& camera, int& column, int& row);
    bool isColored() const { return alpha != 1 || color != 0xFFFFFF; }
};

}  // namespace kestrel
