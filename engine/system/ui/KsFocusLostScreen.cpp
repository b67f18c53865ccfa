/*
 * Builds the focus-lost overlay as a hidden sprite. The constructor draws the overlay, adds a
 * small faint logo child and hides itself. draw can be called again to redraw at the current stage
 * size. Nothing in this file makes the overlay visible.
 */
#include "engine/system/ui/KsFocusLostScreen.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/math/KsPoint.h"
#include "engine/system/KsAssets.h"
#include "platform/backend/Application.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

KsFocusLostScreen::KsFocusLostScreen() {
    // The overlay is drawn into the sprite's own graphics before the logo child is added.
    draw();
    auto logo = platform::make<platform::Sprite>();
    KsAssets::drawLogo(*logo->get_graphics());
    logo->set_scaleX(0.2);
    logo->set_scaleY(0.2);
    logo->set_x(5);
    logo->set_y(5);
    logo->set_alpha(0.35);
    addChild(logo);
    set_visible(false);
}

void KsFocusLostScreen::draw() {
    platform::Stage* stage = platform::Application::stage();
    int width = stage ? stage->get_stageWidth() : 0;
    int height = stage ? stage->get_stageHeight() : 0;
    platform::Graphics& graphics = *get_graphics();
    // Clearing first makes repeated draw calls replace the drawing instead of stacking on it.
    graphics.clear();
    graphics.moveTo(0, 0);
    graphics.beginFill(0, 0.5);
    graphics.drawRect(0, 0, width, height);
    graphics.endFill();

    int halfWidth = width / 2;
    int halfHeight = height / 2;
    // For example, a stage of 800 by 600 gives size 100 and a triangle through (300,200),
    // (500,300) and (300,400). A zero-sized stage gives a triangle of size 0.
    int size = std::min(halfWidth, halfHeight) / 3;
    graphics.moveTo(halfWidth - size, halfHeight - size);
    graphics.beginFill(0xFFFFFF, 0.65);
    graphics.lineTo(halfWidth + size, halfHeight);
    graphics.lineTo(halfWidth - size, halfHeight + size);
    graphics.lineTo(halfWidth - size, halfHeight - size);
    graphics.endFill();

    // The game object is shifted by the scale mode's offset; cover the stage from its corner.
    if (KsG::scaleMode && KsG::scaleMode->offset) {
        set_x(-KsG::scaleMode->offset->x);
        set_y(-KsG::scaleMode->offset->y);
    }
}

void KsFocusLostScreen::registerClass() {
    platform::ClassInfo::define<KsFocusLostScreen>("kestrel.system.ui.KsFocusLostScreen")
        .method("draw", &KsFocusLostScreen::draw);
}

}  // namespace kestrel
