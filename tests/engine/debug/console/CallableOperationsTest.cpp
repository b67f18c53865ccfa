/*
 * Checks that every operation name listed per class is a method registered by name on that class,
 * as the console's `call` needs it to be. A single table maps each class name to its
 * instance-method names and its static-method names. `missingOperations` resolves the class, looks
 * each instance name up with `findMember` and each static name with `findStatic`, and collects
 * every name that is absent or is not a method. The test boots the engine, walks the table, and
 * expects an empty list for each entry, so a failure prints exactly the names that could not be
 * reached.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineBoot.h"
#include "platform/runtime/ClassInfo.h"

namespace {

using platform::ClassInfo;

// The operations of the tilemap, widget, post-process, debugger and replay classes, as the
// console's `call` reaches them: each name must be a method registered by name on the class
// (its own or inherited). Field-like accessors (set_x, get_x) count as operations too, since
// `call` reads the member by name, not the property.
struct ClassOperations {
    // Fully qualified name passed to `ClassInfo::resolve`; if it resolves to nothing, the entry
    // reports one marker instead of checking its names.
    const char* className;
    // Instance operations, looked up with `findMember`, which covers inherited members. Each must
    // exist and have kind `Method`; a field with the same name still counts as missing.
    std::vector<const char*> methods;
    // Operations looked up with `findStatic` rather than `findMember`. An instance-only method
    // listed here is reported, prefixed with "static ", and so is a static one listed under
    // `methods`.
    std::vector<const char*> staticMethods;
};

// clang-format off
const std::vector<ClassOperations>& operationsTable() {
    // A function-local static, built on the first call and shared by every later call, so the
    // table lives for the rest of the program and its `const char*` names stay valid. Entries are
    // checked independently, so their order does not matter.
    static const std::vector<ClassOperations> table = {
        {"kestrel.tile.KsBaseTilemap",
         {"updateTile", "cacheGraphics", "initTileObjects", "updateMap", "computeDimensions",
          "getTileIndexByCoords", "getTileCoordsByIndex", "ray", "overlapsWithCallback", "setDirty",
          "loadMapFromCSV", "loadMapFromArray", "loadMapFrom2DArray", "loadMapHelper",
          "postGraphicLoad", "applyAutoTile", "applyCustomRemap", "randomizeIndices", "autoTile",
          "setCustomTileMappings", "getTile", "getTileByIndex", "getTileCollisions",
          "getTileInstances", "setTile", "setTileByIndex", "setTileProperties", "getData",
          "findPath", "computePathDistance", "walkPath", "simplifyPath", "raySimplifyPath",
          "tilemapOverlapsCallback", "tilemapOverlapsAtCallback", "getBounds", "destroy",
          "overlaps", "overlapsAt", "overlapsPoint"},
         {}},
        {"kestrel.tile.KsTilemap",
         {"set_frames", "getTileCoords", "follow", "tileToKsSprite", "updateBuffers", "drawTilemap",
          "createBuffer", "onGameResize", "set_graphic", "set_alpha", "set_color",
          "updateColorTransform", "set_blend", "setScaleXYCallback", "setScaleXCallback",
          "setScaleYCallback", "destroy", "draw", "drawDebugOnCamera", "set_pixelPerfectRender",
          "loadMapFromCSV", "getData"},
         {}},
        {"kestrel.tile.KsTile", {"destroy"}, {}},
        {"kestrel.tile.KsTilemapBuffer",
         {"destroy", "updateColumns", "updateRows", "isPixelPerfectRender"}, {}},
        {"kestrel.tile.KsTileblock", {"loadFrames", "loadTiles", "setTile", "destroy"}, {}},
        {"kestrel.ui.KsButtonEvent", {"destroy", "fire"}, {}},
        {"kestrel.ui.KsTypedButton",
         {"setupAnimation", "updateStatusAnimation", "updateButton", "checkInput", "updateStatus",
          "updateLabelPosition", "updateLabelAlpha", "onUpEventListener", "onUpHandler",
          "onDownHandler", "onOverHandler", "onOutHandler", "set_label", "set_status",
          "get_justReleased", "get_released", "get_pressed", "get_justPressed", "graphicLoaded",
          "destroy", "update", "draw", "drawDebug", "set_alpha", "set_x", "set_y"},
         {}},
        {"kestrel.ui.KsButton", {"initLabel", "get_text", "set_text", "resetHelpers"}, {}},
        {"kestrel.ui.KsBar",
         {"trackParent", "setParent", "stopTrackingParent", "setCallbacks", "setRange",
          "createFilledBar", "createColoredEmptyBar", "createColoredFilledBar", "createGradientBar",
          "createGradientEmptyBar", "createGradientFilledBar", "createImageBar",
          "createImageEmptyBar", "createImageFilledBar", "set_fillDirection",
          "updateValueFromParent", "updateBar", "updateEmptyBar", "updateFilledBar", "get_percent",
          "set_percent", "set_value", "get_value", "get_frontFrames", "set_frontFrames", "destroy",
          "update", "draw", "set_pixels", "toString"},
         {}},
        {"kestrel.effects.postprocess.Shader", {"compile", "attribute", "uniform", "bind"}, {}},
        {"kestrel.effects.postprocess.PostProcess",
         {"setUniform", "set_to", "rebuild", "createRenderbuffer", "createTexture", "capture",
          "update"},
         {"get_vertices"}},
        {"kestrel.system.debug.KsDebugger",
         {"destroy", "update", "setLayout", "resetLayout", "onResize", "updateBounds",
          "hAlignButtons", "resetButtonLayout", "addButton", "removeButton",
          "addWindowToggleButton", "addWindow", "removeWindow", "onMouseOver", "onMouseOut",
          "removeButtonFromArray", "toggleDrawDebug", "openHomepage", "openGitHub"},
         {}},
        {"kestrel.system.debug.Window",
         {"destroy", "resize", "reposition", "updateBounds", "setVisible", "toggleVisible",
          "putOnTop", "loadSaveData", "initSaveData", "update", "init", "onMouseMove",
          "onMouseDown", "onMouseUp", "bound", "updateSize", "close"},
         {}},
        {"kestrel.system.ui.KsSystemButton",
         {"changeIcon", "destroy", "onMouseUp", "onMouseDown", "onMouseOver", "onMouseOut",
          "set_toggled"},
         {}},
        {"kestrel.system.debug.Log", {"destroy", "updateSize", "add", "clear"}, {}},
        {"kestrel.system.debug.VCR", {"onPause", "onResume", "onStep"}, {}},
        {"kestrel.system.debug.Console",
         {"destroy", "update", "updateSize", "onFocus", "onFocusLost", "onKeyPress",
          "processCommand", "overrideDefaultSelection", "getPreviousCommand", "getNextCommand",
          "registerObject", "registerFunction", "addCommand"},
         {}},
        {"kestrel.system.debug.ConsoleCommands",
         {"help", "close", "clearHistory", "resetState", "switchState", "resetGame", "create",
          "set", "fields", "call", "listObjects", "listFunctions", "watchMouse", "track", "pause"},
         {}},
        {"kestrel.system.debug.ConsoleUtil",
         {},
         {"attemptToCreateInstance", "callFunction", "findCommand", "resolveObjectAndVariable",
          "resolveProperty", "resolveObjectAndVariableFromMap", "getInstanceFieldsAdvanced",
          "getTypeName", "parseBool", "parseArray", "log"}},
        {"kestrel.system.replay.FrameRecord", {"create", "destroy", "save", "load"}, {}},
        {"kestrel.system.replay.KsReplay",
         {"destroy", "create", "load", "save", "recordFrame", "playNextFrame", "rewind", "init"},
         {}},
        {"kestrel.system.debug.Watch",
         {"destroy", "update", "updateSize", "add", "updateQuickWatch", "remove", "removeEntry",
          "removeAll", "submit"},
         {}},
        {"kestrel.system.debug.WatchEntry",
         {"destroy", "setY", "updateWidth", "updateValue", "onMouseUp", "onKeyUp", "cancel",
          "submit", "doneEditing", "toString"},
         {}},
        {"kestrel.system.debug.Tracker",
         {"destroy", "findProfileByClass", "initWatchEntries", "addExtensions", "addVariables"},
         {"addProfile", "findProfile", "onStateSwitch", "initProfiles"}},
        {"kestrel.system.debug.Stats",
         {"destroy", "update", "updateSize", "start", "stop", "updateTexts", "currentFps",
          "averageFps", "runningTime", "intervalTime", "currentMem", "kestrelUpdate",
          "kestrelDraw", "activeObjects", "visibleObjects", "drawCalls", "onFocus", "onFocusLost",
          "toggleSize"},
         {}},
        {"kestrel.system.debug.StatsGraph",
         {"drawAxis", "drawGraph", "update", "average", "destroy"}, {}},
        {"kestrel.system.debug.BitmapLog",
         {"destroy", "resize", "update", "updateSize", "createHeaderUI", "createFooterUI",
          "resizeTexts", "next", "previous", "resetSettings", "add", "clearAt", "clear",
          "refreshCanvas", "refreshTexts", "drawBoundingBox", "onMouseWheel", "onMiddleDown",
          "onMiddleUp", "set_zoom", "get__canvas", "get__curEntry", "get__curBitmap"},
         {}},
    };
    // Returns a reference to the static table, so callers never copy it.
    return table;
}
// clang-format on

std::vector<std::string> missingOperations(const ClassOperations& entry) {
    // Failures are gathered in list order, instance names first and then static ones, so the
    // test's failure output reads in the same order as the table.
    std::vector<std::string> missing;
    // A null result means the name is not registered.
    const ClassInfo* cls = ClassInfo::resolve(entry.className);
    // With no class there is nothing to look members up on, so every name of the entry is skipped.
    // For example, a misspelt class name yields just {"(class not registered)"}, however many
    // methods it lists.
    if (!cls) return {"(class not registered)"};
    for (const char* name : entry.methods) {
        const ClassInfo::Member* member = cls->findMember(name);
        // Both an absent name and a non-method member of that name are reported, because `call`
        // can only invoke a member of kind `Method`.
        if (!member || member->kind != ClassInfo::MemberKind::Method) missing.push_back(name);
    }
    // Statics are checked after all instance names, through the separate static lookup.
    for (const char* name : entry.staticMethods) {
        const ClassInfo::StaticMember* member = cls->findStatic(name);
        // The same rule as for instance names: the static member must exist and be a method.
        if (!member || member->kind != ClassInfo::MemberKind::Method)
            missing.push_back(std::string("static ") + name);
    }
    // An empty result means every listed name is a callable method of the class.
    return missing;
}

// Checks the table against the classes registered in the booted engine; it needs no console
// fixture, only the class registry.
TEST(CallableOperations, EveryListedOperationIsAMethodByName) {
    // Booted once, before any table entry is resolved.
    testsupport::bootEngineForTests();
    for (const ClassOperations& entry : operationsTable()) {
        // Adds the class name to any failure below, since the expected value alone does not say
        // which entry failed.
        SCOPED_TRACE(entry.className);
        // Non-fatal, so one class with missing names does not stop the remaining entries from
        // being checked, and the printed vector lists what is missing.
        EXPECT_EQ(missingOperations(entry), std::vector<std::string>{});
    }
}

}  // namespace
