/*
 * Checks that every debugger icon class can be found by its registered name, exposes the matching
 * embedded resource name, and draws exactly that embedded picture at its fixed square size. The
 * icons() table pairs each class's registration with its name and expected size. resourceOf()
 * derives the resource key that the test expects to find both in the embedded resources and in the
 * class's static "resourceName". Each icon is then built through its resolved class with three
 * different argument lists, and its pixels are compared with the embedded picture's pixels.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DebugWindowFixture.h"
#include "engine/debug/GraphicArrowLeft.h"
#include "engine/debug/GraphicArrowRight.h"
#include "engine/debug/GraphicBitmapLog.h"
#include "engine/debug/GraphicCloseButton.h"
#include "engine/debug/GraphicConsole.h"
#include "engine/debug/GraphicDrawDebug.h"
#include "engine/debug/GraphicKestrel.h"
#include "engine/debug/GraphicLog.h"
#include "engine/debug/GraphicMaximizeButton.h"
#include "engine/debug/GraphicMinimizeButton.h"
#include "engine/debug/GraphicOpen.h"
#include "engine/debug/GraphicPause.h"
#include "engine/debug/GraphicRecordOff.h"
#include "engine/debug/GraphicRecordOn.h"
#include "engine/debug/GraphicRestart.h"
#include "engine/debug/GraphicStats.h"
#include "engine/debug/GraphicStep.h"
#include "engine/debug/GraphicStop.h"
#include "engine/debug/GraphicWatch.h"
#include "engine/debug/GraphicWindowHandle.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ByteArray.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Reflect.h"
#include "platform/system/EmbeddedResources.h"

namespace {

using platform::BitmapData;
using platform::ClassInfo;
using platform::Dynamic;

// One row of the icon table; size is checked against both the width and the height of the embedded
// picture and of every instance made from the class.
struct Icon {
    const ClassInfo* type;  // the C++ class's registration
    const char* name;       // the name it is registered by
    int size;
};

// The debugger's icons as the rest of the program and saved data know them.
std::vector<Icon> icons() {
    using namespace kestrel;
    // clang-format off
    return {
        {ClassInfo::of<GraphicArrowLeft>(), "kestrel.system.debug.GraphicArrowLeft", 11},
        {ClassInfo::of<GraphicArrowRight>(), "kestrel.system.debug.GraphicArrowRight", 11},
        {ClassInfo::of<GraphicBitmapLog>(), "kestrel.system.debug.GraphicBitmapLog", 11},
        {ClassInfo::of<GraphicCloseButton>(), "kestrel.system.debug._Window.GraphicCloseButton", 8},
        {ClassInfo::of<GraphicConsole>(), "kestrel.system.debug.GraphicConsole", 11},
        {ClassInfo::of<GraphicDrawDebug>(), "kestrel.system.debug._KsDebugger.GraphicDrawDebug", 11},
        {ClassInfo::of<GraphicKestrel>(), "kestrel.system.debug._KsDebugger.GraphicKestrel", 12},
        {ClassInfo::of<GraphicLog>(), "kestrel.system.debug.GraphicLog", 11},
        {ClassInfo::of<GraphicMaximizeButton>(), "kestrel.system.debug._Stats.GraphicMaximizeButton", 10},
        {ClassInfo::of<GraphicMinimizeButton>(), "kestrel.system.debug._Stats.GraphicMinimizeButton", 10},
        {ClassInfo::of<GraphicOpen>(), "kestrel.system.debug._VCR.GraphicOpen", 11},
        {ClassInfo::of<GraphicPause>(), "kestrel.system.debug._VCR.GraphicPause", 11},
        {ClassInfo::of<GraphicRecordOff>(), "kestrel.system.debug._VCR.GraphicRecordOff", 11},
        {ClassInfo::of<GraphicRecordOn>(), "kestrel.system.debug._VCR.GraphicRecordOn", 11},
        {ClassInfo::of<GraphicRestart>(), "kestrel.system.debug._VCR.GraphicRestart", 11},
        {ClassInfo::of<GraphicStats>(), "kestrel.system.debug.GraphicStats", 11},
        {ClassInfo::of<GraphicStep>(), "kestrel.system.debug._VCR.GraphicStep", 11},
        {ClassInfo::of<GraphicStop>(), "kestrel.system.debug._VCR.GraphicStop", 11},
        {ClassInfo::of<GraphicWatch>(), "kestrel.system.debug.GraphicWatch", 11},
        {ClassInfo::of<GraphicWindowHandle>(), "kestrel.system.debug._Window.GraphicWindowHandle", 10},
    };
    // clang-format on
}

// The embedded picture's resource name: the class name's dots as underscores.
std::string resourceOf(const std::string& name) {
    // The prefix "__ASSET__:bitmap_" is 17 characters long, so the loop below starts just after
    // it, e.g. "kestrel.system.debug.GraphicLog" becomes
    // "__ASSET__:bitmap_kestrel_system_debug_GraphicLog".
    std::string resource = "__ASSET__:bitmap_" + name;
    for (std::size_t i = 17; i < resource.size(); ++i)
        if (resource[i] == '.') resource[i] = '_';
    return resource;
}

// Copies width × height values starting at pixels(), so it relies on the rows being stored one
// after another with no gap; vector equality then means every pixel matches exactly.
std::vector<std::uint32_t> pixelsOf(const BitmapData& b) {
    return {b.pixels(), b.pixels() + static_cast<std::size_t>(b.get_width()) * b.get_height()};
}

// The fixture starts a headless game with its own save folder for each test, so creating icons
// here sees the same registrations the running program has.
class DebugIconTest : public debugtest::DebugWindowTest {};

}  // namespace

// Each icon class is still made by its name, with no argument or with a bitmap's, shows its own
// embedded picture at its own size, and names that picture in its static "resourceName".
TEST_F(DebugIconTest, EveryIconIsMadeByNameWithItsOwnPictureAndSize) {
    for (const Icon& icon : icons()) {
        SCOPED_TRACE(icon.name);
        // Lookup by the registered name; comparing the pointer with ClassInfo::of<> proves that
        // the name leads to this exact C++ class and not to another icon.
        const ClassInfo* byName = ClassInfo::resolve(icon.name);
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(byName, icon.type);
        const std::string resource = resourceOf(icon.name);
        // The property is read from the class object itself, not from an instance, so it must be
        // static; it must equal the key derived above.
        EXPECT_EQ(platform::Reflect::getProperty(Dynamic(byName), "resourceName").asString(),
                  resource);

        // If the resource is missing, ASSERT stops only this loop iteration, and SCOPED_TRACE
        // reports which icon failed.
        const auto bytes = platform::EmbeddedResources::lookup(resource);
        ASSERT_TRUE(bytes) << resource << " is not embedded";
        const auto picture = BitmapData::fromBytes(*bytes);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->get_width(), icon.size);
        ASSERT_EQ(picture->get_height(), icon.size);
        // No arguments, the two-argument form, and the four-argument form; even the 40 x 30
        // request must come back at the icon's own size.
        for (const std::vector<Dynamic>& args :
             {std::vector<Dynamic>{}, std::vector<Dynamic>{Dynamic(0), Dynamic(0)},
              std::vector<Dynamic>{Dynamic(40), Dynamic(30), Dynamic(false), Dynamic(0)}}) {
            const auto made = byName->createInstance(args).as<BitmapData>();
            ASSERT_TRUE(made);
            EXPECT_EQ(made->get_width(), icon.size);
            EXPECT_EQ(made->get_height(), icon.size);
            // The argument count is printed so a failure shows which constructor path drew the
            // wrong picture.
            EXPECT_TRUE(pixelsOf(*made) == pixelsOf(*picture)) << args.size() << " arguments";
        }
    }
}
