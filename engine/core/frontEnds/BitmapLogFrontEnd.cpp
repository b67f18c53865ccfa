/*
 * Passes bitmap-log calls through to the game's debugger and, in viewCache, copies the bitmap
 * cache's contents into that log.
 */
#include "engine/core/frontEnds/BitmapLogFrontEnd.h"

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/debug/BitmapLog.h"
#include "engine/debug/KsDebugger.h"
#include "engine/graphics/KsGraphic.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

namespace {

// Every method goes through this, viewCache included since it clears first, so the game and its
// debugger must exist.
BitmapLog& bitmapLog() { return *KsG::game->debugger->bitmapLog; }

}  // namespace

void BitmapLogFrontEnd::add(const Ref<platform::BitmapData>& data, const std::string& name) {
    bitmapLog().add(data, name);
}

void BitmapLogFrontEnd::clear() { bitmapLog().clear(); }

void BitmapLogFrontEnd::clearAt(int index) { bitmapLog().clearAt(index); }

void BitmapLogFrontEnd::viewCache() {
    // The log is emptied first, so repeated calls show the current cache only once; with no bitmap
    // cache the log stays empty.
    clear();
    if (!KsG::bitmap) return;
    for (const auto& [key, graphic] : KsG::bitmap->_cache) {
        if (graphic) add(graphic->bitmap, key);
    }
}

void BitmapLogFrontEnd::registerClass() {
    using B = BitmapLogFrontEnd;
    platform::ClassInfo::define<B>("kestrel.system.frontEnds.BitmapLogFrontEnd")
        .method("add", &B::add, {Dynamic("")})
        .method("clear", &B::clear)
        .method("clearAt", &B::clearAt, {Dynamic(-1)})
        .method("viewCache", &B::viewCache);
}

}  // namespace kestrel
