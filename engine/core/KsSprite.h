#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/KsObject.h"
#include "platform/display/list/BlendMode.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
class ColorTransform;
class Point;
class Rectangle;
}  // namespace platform

namespace kestrel {

class KsAnimationController;
class KsCamera;
class KsDrawStackItem;
class KsFrame;
class KsFramesCollection;
class KsGraphic;
class KsMatrix;
class KsPoint;
class KsRect;

// The flips a sprite takes on when it turns to face one direction.
struct KsFacingFlip {
    bool x = false;
    bool y = false;
};

// The engine's visible object: a KsObject that shows one frame of a cached graphic and draws it
// as one tile record per camera into the cameras' draw stacks. Frames come from plain images,
// animation strips, generated rectangles, pre-rotated sheets or another sprite; origin, offset,
// scale, flipping, colour, alpha and blend shape how the frame lands on the screen.
//
// A graphic source (loadGraphic, loadRotatedGraphic) is a KsGraphic, a platform BitmapData or
// an asset identifier, as a Dynamic. Make sprites with platform::create<KsSprite>(...): the set-up
// (initVars, the optional simple graphic) runs in afterConstruct so that overrides are reached.
class KsSprite : public KsObject {
public:
    explicit KsSprite(double X = 0, double Y = 0, platform::Dynamic SimpleGraphic = nullptr);
    void afterConstruct() override;
    ~KsSprite() override;

    // Makes the class known by name ("kestrel.KsSprite"); run once by the boot.
    static void registerClass();

    platform::Ref<KsAnimationController> animation;
    platform::Ref<platform::BitmapData> framePixels;
    bool antialiasing = false;
    bool dirty = true;
    platform::Ref<KsFrame> frame;
    int frameWidth = 0;
    int frameHeight = 0;
    int numFrames = 0;
    platform::Ref<KsFramesCollection> frames;
    platform::Ref<KsGraphic> graphic;
    double bakedRotationAngle = 0;
    double alpha = 1.0;
    int facing = RIGHT;
    bool flipX = false;
    bool flipY = false;
    platform::Ref<KsPoint> origin;
    platform::Ref<KsPoint> offset;
    platform::Ref<KsPoint> scale;
    // Unset: normal blending.
    std::optional<platform::BlendMode> blend;
    int color = 0xFFFFFF;
    platform::Ref<platform::ColorTransform> colorTransform;
    bool useColorTransform = false;
    platform::Ref<KsRect> _clipRect;
    int _facingHorizontalMult = 1;
    int _facingVerticalMult = 1;
    int _blendInt = 0;
    bool isColored = false;
    platform::Ref<platform::Point> _flashPoint;
    platform::Ref<platform::Rectangle> _flashRect;
    platform::Ref<platform::Rectangle> _flashRect2;
    platform::Ref<platform::Point> _flashPointZero;
    platform::Ref<KsMatrix> _matrix;
    platform::Ref<KsPoint> _halfSize;
    double _sinAngle = 0;
    double _cosAngle = 1;
    bool _angleChanged = false;
    std::map<int, KsFacingFlip> _facingFlip;

    // Plain reads of the properties written through setters.
    double get_alpha() const { return alpha; }
    int get_color() const { return color; }
    int get_facing() const { return facing; }
    bool get_flipX() const { return flipX; }
    bool get_flipY() const { return flipY; }
    bool get_antialiasing() const { return antialiasing; }
    platform::Ref<KsFrame> get_frame() const;
    platform::Ref<KsFramesCollection> get_frames() const;
    platform::Ref<KsGraphic> get_graphic() const;
    std::optional<platform::BlendMode> get_blend() const { return blend; }

    // --- overrides of KsObject / KsBasic
    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    void initVars() override;
    bool isOnScreen(const platform::Ref<KsCamera>& camera = nullptr) override;
    double set_angle(double value) override;

    // --- the sprite's own operations
    virtual platform::Ref<KsSprite> clone();
    virtual platform::Ref<KsSprite> loadGraphicFromSprite(const platform::Ref<KsSprite>& sprite);
    virtual platform::Ref<KsSprite> loadGraphic(
        const platform::Dynamic& source, bool animated = false, int frameWidth = 0,
        int frameHeight = 0, bool unique = false,
        const std::optional<std::string>& key = std::nullopt);
    virtual platform::Ref<KsSprite> loadRotatedGraphic(
        const platform::Dynamic& source, int rotations = 16, int frame = -1,
        bool antialiasing = false, bool autoBuffer = false,
        const std::optional<std::string>& key = std::nullopt);
    virtual platform::Ref<KsSprite> loadRotatedFrame(const platform::Ref<KsFrame>& frame,
                                                     int rotations = 16, bool antialiasing = false,
                                                     bool autoBuffer = false);
    virtual platform::Ref<KsSprite> makeGraphic(
        int width, int height, int color = -1, bool unique = false,
        const std::optional<std::string>& key = std::nullopt);
    virtual void graphicLoaded();
    virtual void resetSize();
    virtual void resetFrameSize();
    virtual void resetSizeFromFrame();
    virtual void setGraphicSize(int width = 0, int height = 0);
    virtual void updateHitbox();
    virtual void resetHelpers();
    virtual void updateAnimation(double elapsed);
    virtual void setDrawData(KsDrawStackItem& item, KsCamera& camera, KsMatrix& matrix,
                             std::optional<int> tileID = std::nullopt);
    virtual void stamp(const platform::Ref<KsSprite>& brush, int x = 0, int y = 0);
    virtual void drawFrame(bool force = false);
    virtual void centerOffsets(bool adjustPosition = false);
    virtual void centerOrigin();
    // The list of changed positions (pooled points), or nothing when no pixel changed and
    // positions were not asked for.
    virtual std::optional<std::vector<platform::Ref<KsPoint>>> replaceColor(
        int color, int newColor, bool fetchPositions = false);
    virtual void setColorTransform(double redMultiplier = 1.0, double greenMultiplier = 1.0,
                                   double blueMultiplier = 1.0, double alphaMultiplier = 1.0,
                                   int redOffset = 0, int greenOffset = 0, int blueOffset = 0,
                                   int alphaOffset = 0);
    virtual void updateColorTransform();
    virtual bool pixelsOverlapPoint(const platform::Ref<KsPoint>& point, int mask = 0xFF,
                                    platform::Ref<KsCamera> camera = nullptr);
    virtual void calcFrame(bool buildPixels = false);
    virtual platform::Ref<platform::BitmapData> getKsFrameBitmapData();
    virtual platform::Ref<KsPoint> getGraphicMidpoint(platform::Ref<KsPoint> point = nullptr);
    virtual void resetFrameBitmaps();
    virtual bool isSimpleRender(const platform::Ref<KsCamera>& camera = nullptr);
    virtual bool isSimpleRenderBlit(const platform::Ref<KsCamera>& camera = nullptr);
    virtual bool isSimpleRenderTile();
    virtual void setFacingFlip(int direction, bool flipX, bool flipY);
    virtual platform::Ref<KsSprite> setFrames(const platform::Ref<KsFramesCollection>& frames,
                                              bool saveAnimations = true);
    virtual platform::Ref<platform::BitmapData> get_pixels();
    virtual platform::Ref<platform::BitmapData> set_pixels(
        const platform::Ref<platform::BitmapData>& pixels);
    virtual platform::Ref<KsFrame> set_frame(const platform::Ref<KsFrame>& value);
    virtual int set_facing(int direction);
    virtual double set_alpha(double value);
    virtual int set_color(int value);
    virtual std::optional<platform::BlendMode> set_blend(std::optional<platform::BlendMode> value);
    virtual platform::Ref<KsGraphic> set_graphic(const platform::Ref<KsGraphic>& value);
    virtual platform::Ref<KsRect> get_clipRect();
    virtual platform::Ref<KsRect> set_clipRect(const platform::Ref<KsRect>& rect);
    virtual platform::Ref<KsFramesCollection> set_frames(
        const platform::Ref<KsFramesCollection>& frames);
    virtual bool set_flipX(bool value);
    virtual bool set_flipY(bool value);
    virtual bool set_antialiasing(bool value);

protected:
    // Appends one tile record of `shown` to the camera's draw stack, placed, scaled, turned,
    // coloured and faded as this sprite's own frame would be. Subclasses that draw a second
    // frame over their own (a value bar's filled part) go through it too.
    void drawFrameOnCamera(KsFrame& shown, const platform::Ref<KsCamera>& camera);
    // The graphic was removed from the cache and destroyed while this sprite showed it (a
    // cleared cache, a reset game): its frames are gone with it, and the sprite shows nothing
    // (not the default image) until it is given a graphic again.
    bool graphicDropped() const;
    // The graphic was dropped, or the frame destroyed on its own: there is no picture to show.
    bool pictureGone() const;

private:
    // The frame-pixel rebuild: framePixels from the current frame, flipped and coloured.
    void rebuildFramePixels();
    void loadDefaultGraphic();
    void takeFrameSize();

    platform::Dynamic _simpleGraphic;
};

// The tile-batch blend flag of a blend mode (0 for normal blending).
int blendModeToTileFlag(std::optional<platform::BlendMode> mode);

}  // namespace kestrel
