/*
 * Builds the game object as a KsGame of G's size that starts in MenuState, at 61 frames a second,
 * with a zoom fitted to the stage. measureZoom runs inside the base initializer, so G::ratio holds
 * the zoom before KsGame is constructed.
 */
#include "app/ProjectClass.h"

#include <algorithm>

#include "game/G.h"
#include "game/MenuState.h"
#include "platform/backend/Application.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"

namespace {
constexpr int FRAME_RATE = 61;
}

ProjectClass::ProjectClass()
    : kestrel::KsGame(G::width, G::height, platform::ClassInfo::of<MenuState>(), measureZoom(),
                      FRAME_RATE, FRAME_RATE, false, true) {}

double ProjectClass::fitZoom(int stageWidth, int stageHeight) {
    double ratioX = static_cast<double>(stageWidth) / G::width;
    double ratioY = static_cast<double>(stageHeight) / G::height;
    return std::min(ratioX, ratioY);
}

double ProjectClass::measureZoom() {
    platform::Stage* stage = platform::Application::stage();
    // With no stage the zoom falls back to 1.
    double zoom = stage ? fitZoom(stage->get_stageWidth(), stage->get_stageHeight()) : 1.0;
    G::ratio = zoom;
    return zoom;
}

void ProjectClass::registerClass() {
    platform::ClassInfo::define<ProjectClass>("ProjectClass").parent<kestrel::KsGame>();
}
