/*
 * Keeps the one camera list, shared with KsCamera::defaultCameras, and drives every camera through
 * it: add and remove also place or take the camera's sprite on the game object, reset rebuilds the
 * list around a single camera, and effects and per-frame passes loop over the list. lock clears
 * each drawn camera and fills its background, render draws it, and unlock draws its effects. Each
 * camera's ID is kept equal to its index in the list.
 */
#include "engine/core/frontEnds/CameraFrontEnd.h"

#include <algorithm>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "platform/runtime/Trace.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Sprite.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

namespace {

// The cameras the draw passes work on.
bool isDrawn(const Ref<KsCamera>& camera) { return camera && camera->exists && camera->visible; }

// Goes to the engine log when there is one, otherwise to the platform trace.
void warn(const std::string& text) {
    if (KsG::log) {
        KsG::log->warn(text);
        return;
    }
    KS_TRACE(text);
}

}  // namespace

// The list is made once and shared by pointer, so KsCamera::defaultCameras sees every later change
// to it.
CameraFrontEnd::CameraFrontEnd()
    : list(std::make_shared<KsCameraList>()), _cameraRect(platform::make<platform::Rectangle>()) {
    KsCamera::defaultCameras = list;
}

// Returns a copy, so a caller changing it leaves the cameras untouched.
KsCameraList CameraFrontEnd::get_list() const { return *list; }

Ref<KsCamera> CameraFrontEnd::add(const Ref<KsCamera>& newCamera) {
    KsGame& game = *KsG::game;
    // Inserting at the input container's index puts the camera's sprite just below it, so later
    // cameras sit above earlier ones and all stay under the input layer.
    game.addChildAt(newCamera->flashSprite, game.getChildIndex(game._inputContainer));
    list->push_back(newCamera);
    // The ID is the new index: the third camera added gets 2.
    newCamera->ID = static_cast<int>(list->size()) - 1;
    return newCamera;
}

void CameraFrontEnd::remove(const Ref<KsCamera>& camera, bool destroy) {
    // A null camera or one not in the list logs REMOVE_WARNING instead of leaving the display.
    const auto found = std::find(list->begin(), list->end(), camera);
    if (camera && found != list->end()) {
        if (KsG::game && camera->flashSprite) KsG::game->removeChild(camera->flashSprite);
        list->erase(found);
    } else {
        warn(REMOVE_WARNING);
    }
    // After erasing, IDs are renumbered to the new indices: removing camera 0 of three turns IDs 1
    // and 2 into 0 and 1.
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i]) (*list)[i]->ID = static_cast<int>(i);
    }
    if (destroy && camera) camera->destroy();
}

void CameraFrontEnd::reset(Ref<KsCamera> newCamera) {
    // Each camera leaves the game's display list and is destroyed before the list is emptied.
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Ref<KsCamera> camera = (*list)[i];
        if (!camera) continue;
        if (KsG::game && camera->flashSprite) KsG::game->removeChild(camera->flashSprite);
        camera->destroy();
    }
    list->clear();
    // The free draw-stack items have grown to the batches of the scenes drawn so far (the free
    // list hands them out last-in first-out, so over a long state each one ends up sized for the
    // largest batch). A reset, which every state switch does, lets them go: the new state grows
    // its own, and nothing carries over from one state to the next.
    KsCamera::releaseDrawStackStorage();
    // Without a camera given, one covering the whole game (KsG::width by KsG::height at 0, 0) is
    // made.
    if (!newCamera) newCamera = platform::make<KsCamera>(0, 0, KsG::width, KsG::height);
    add(newCamera);
    // The new camera becomes the main camera that get_bgColor reads.
    KsG::camera = newCamera;
    newCamera->ID = 0;
    // The list object is the same one made in the constructor, so this keeps the link after the
    // clear.
    KsCamera::defaultCameras = list;
}

void CameraFrontEnd::flash(int color, double duration, const platform::Callback<void()>& onComplete,
                           bool force) {
    // Every non-null camera is handed the same colour, duration, onComplete callback and force
    // flag.
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i]) (*list)[i]->flash(color, duration, onComplete, force);
    }
}

void CameraFrontEnd::fade(int color, double duration, bool fadeIn,
                          const platform::Callback<void()>& onComplete, bool force) {
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i]) (*list)[i]->fade(color, duration, fadeIn, onComplete, force);
    }
}

void CameraFrontEnd::shake(double intensity, double duration,
                           const platform::Callback<void()>& onComplete, bool force,
                           std::optional<KsCameraShakeDirection> direction) {
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i]) (*list)[i]->shake(intensity, duration, onComplete, force, direction);
    }
}

void CameraFrontEnd::lock() {
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Ref<KsCamera> camera = (*list)[i];
        if (!isDrawn(camera)) continue;
        camera->clearDrawStack();
        camera->canvas->get_graphics()->clear();
        camera->debugLayer->get_graphics()->clear();
        const int background = camera->bgColor;
        // bgColor is ARGB: the low 24 bits give the fill colour and the top byte the alpha.
        // Example: 0x80FF0000 fills 0xFF0000 at 128 / 255, about 0.5.
        camera->fill(background & 0x00FFFFFF, camera->useBgAlphaBlending,
                     ((background >> 24) & 0xFF) / 255.0);
    }
}

void CameraFrontEnd::render() {
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Ref<KsCamera> camera = (*list)[i];
        // render and unlock use the same drawn test as lock, so a camera that is invisible or no
        // longer exists is skipped in all three.
        if (isDrawn(camera)) camera->render();
    }
}

void CameraFrontEnd::unlock() {
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Ref<KsCamera> camera = (*list)[i];
        if (isDrawn(camera)) camera->drawFX();
    }
}

void CameraFrontEnd::update(double elapsed) {
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Ref<KsCamera> camera = (*list)[i];
        // update asks for active instead of visible, so a hidden camera still updates.
        if (camera && camera->exists && camera->active) camera->update(elapsed);
    }
}

void CameraFrontEnd::resize() {
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Ref<KsCamera> camera = (*list)[i];
        // Setting each camera's scale to its current values runs setScale again after a resize.
        if (camera) camera->setScale(camera->scaleX, camera->scaleY);
    }
}

int CameraFrontEnd::get_bgColor() {
    // With no main camera the answer is 0xFF000000; otherwise it is the main camera's colour, even
    // if other cameras differ.
    return KsG::camera ? KsG::camera->bgColor : static_cast<int>(0xFF000000);
}

int CameraFrontEnd::set_bgColor(int color) {
    // The value is not stored here, so cameras added afterwards keep their own colour.
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i]) (*list)[i]->bgColor = color;
    }
    return color;
}

void CameraFrontEnd::registerClass() {
    // The add method is registered as add_kestrel_KsCamera; trailing defaults are given, such as
    // remove destroying by default and shake using intensity 0.05 for 0.5 with force true.
    platform::ClassInfo::define<CameraFrontEnd>("kestrel.system.frontEnds.CameraFrontEnd")
        .field("useBufferLocking", &CameraFrontEnd::useBufferLocking)
        .field("_cameraRect", &CameraFrontEnd::_cameraRect)
        .property("list", &CameraFrontEnd::get_list)
        .property("bgColor", &CameraFrontEnd::get_bgColor, &CameraFrontEnd::set_bgColor)
        .method("add_kestrel_KsCamera", &CameraFrontEnd::add)
        .method("remove", &CameraFrontEnd::remove, {Dynamic(true)})
        .method("reset", &CameraFrontEnd::reset, {Dynamic()})
        .method("flash", &CameraFrontEnd::flash,
                {Dynamic(-1), Dynamic(1.0), Dynamic(), Dynamic(false)})
        .method("fade", &CameraFrontEnd::fade,
                {Dynamic(static_cast<int>(0xFF000000)), Dynamic(1.0), Dynamic(false), Dynamic(),
                 Dynamic(false)})
        .method("shake", &CameraFrontEnd::shake,
                {Dynamic(0.05), Dynamic(0.5), Dynamic(), Dynamic(true), Dynamic()})
        .method("lock", &CameraFrontEnd::lock)
        .method("render", &CameraFrontEnd::render)
        .method("unlock", &CameraFrontEnd::unlock)
        .method("update", &CameraFrontEnd::update)
        .method("resize", &CameraFrontEnd::resize);
}

}  // namespace kestrel
