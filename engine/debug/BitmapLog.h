#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/debug/Window.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Bitmap;
class BitmapData;
class Event;
class Matrix;
class Sprite;
class TextField;
}  // namespace platform

namespace kestrel {

class KsPoint;
class KsSystemButton;

// The bitmap log window: copies of logged bitmaps, shown one at a time centred on a canvas
// with a red frame around the bitmap, its size, its place in the list, its name and its
// memory estimate. The arrows step through the list, the wheel zooms, the middle button pans
// and a click on the counter resets zoom and pan. Every state switch empties it.
class BitmapLog : public Window {
public:
    struct Entry {
        platform::Ref<platform::BitmapData> bitmap;
        std::string name;
    };

    // The largest zoom: one pixel of the bitmap then covers far more than any canvas, and the
    // scale stays finite however often the wheel turns.
    static constexpr double MAX_ZOOM = 4096;

    BitmapLog();

    static void registerClass();

    double zoom = 1;
    platform::Ref<platform::Bitmap> _canvasBitmap;
    std::vector<Entry> _entries;
    int _curIndex = 0;
    // The canvas position of the bitmap's top-left corner.
    platform::Ref<KsPoint> _point;
    platform::Ref<KsPoint> _lastMousePos;
    // The accumulated pan offset.
    platform::Ref<KsPoint> _curMouseOffset;
    platform::Ref<platform::Matrix> _matrix;
    platform::Ref<KsSystemButton> _buttonLeft;
    platform::Ref<KsSystemButton> _buttonText;
    platform::Ref<KsSystemButton> _buttonRight;
    platform::Ref<platform::TextField> _counterText;
    platform::Ref<platform::TextField> _dimensionsText;
    platform::Ref<platform::Sprite> _ui;
    bool _middleMouseDown = false;
    platform::Ref<platform::Bitmap> _footer;
    platform::Ref<platform::TextField> _footerText;

    void afterConstruct() override;
    void destroy() override;
    void resize(double width, double height) override;
    void update() override;
    void updateSize() override;
    virtual void createHeaderUI();
    virtual void createFooterUI();
    virtual void resizeTexts();
    virtual void next();
    virtual void previous();
    virtual void resetSettings();
    // Shows the window and appends a copy of the bitmap; false for no bitmap.
    virtual bool add(const platform::Ref<platform::BitmapData>& bitmap,
                     const std::string& name = std::string());
    // Removes one entry (-1: the last); an index outside the list changes nothing.
    virtual void clearAt(int index = -1);
    virtual void clear();
    // Draws the entry at the index (default: the shown one), wrapping around the list ends;
    // false when the list is empty.
    virtual bool refreshCanvas(std::optional<int> index = std::nullopt);
    virtual void refreshTexts();
    virtual void drawBoundingBox(const platform::BitmapData& bitmap);
    virtual void onMouseWheel(platform::Event* event);
    virtual void onMiddleDown(platform::Event* event);
    virtual void onMiddleUp(platform::Event* event);
    // A negative zoom is stored as 0; the zoom never passes MAX_ZOOM.
    virtual double set_zoom(double value);

    double get_zoom() const { return zoom; }
    platform::Ref<platform::BitmapData> get__canvas() const;
    const Entry* get__curEntry() const;
    platform::Ref<platform::BitmapData> get__curBitmap() const;

private:
    void listenToStateSwitches(bool on);
    void setPanOffset(double x, double y);
};

}  // namespace kestrel
