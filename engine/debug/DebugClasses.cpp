/*
 * Registers the debugger's runtime types by name in a single call. First it defines two plain
 * enums with their value names, then it runs the registerClass of each debugger class in turn.
 * ConsoleUtil::attemptToCreateInstance finds classes through ClassInfo::resolve, so a class is
 * made by name only after this function has run.
 */
#include "engine/debug/DebugClasses.h"

#include "engine/debug/BitmapLog.h"
#include "engine/debug/CommandEntry.h"
#include "engine/debug/Console.h"
#include "engine/debug/ConsoleCommands.h"
#include "engine/debug/ConsoleUtil.h"
#include "engine/debug/DebuggerUtil.h"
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
#include "engine/debug/KsButtonAlignment.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/KsDebuggerLayout.h"
#include "engine/debug/Log.h"
#include "engine/debug/LogStyle.h"
#include "engine/debug/ResolvedVariable.h"
#include "engine/debug/Stats.h"
#include "engine/debug/StatsGraph.h"
#include "engine/debug/Tracker.h"
#include "engine/debug/TrackerProfile.h"
#include "engine/debug/VCR.h"
#include "engine/debug/Watch.h"
#include "engine/debug/WatchEntry.h"
#include "engine/debug/Window.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "platform/runtime/EnumInfo.h"

namespace kestrel {

void registerDebugClasses() {
    // The six layout names are given in order; these words are the names the values are known by
    // at runtime.
    platform::EnumInfo::definePlain<KsDebuggerLayout>(
        "kestrel.system.debug.KsDebuggerLayout",
        {"STANDARD", "MICRO", "BIG", "TOP", "LEFT", "RIGHT"});
    // The three alignment names are given in order.
    platform::EnumInfo::definePlain<KsButtonAlignment>("kestrel.system.debug.KsButtonAlignment",
                                                       {"LEFT", "MIDDLE", "RIGHT"});
    // Log styles, buttons and windows are registered before the console and watch classes.
    LogStyle::registerClass();
    KsSystemButton::registerClass();
    Window::registerClass();
    Log::registerClass();
    Stats::registerClass();
    CommandEntry::registerClass();
    Console::registerClass();
    DebuggerUtil::registerClass();
    // Gives the console's parsing helpers their script names, with their default arguments.
    ConsoleUtil::registerClass();
    // Registers the class that fills the console's command table with the built-in commands.
    ConsoleCommands::registerClass();
    ResolvedVariable::registerClass();
    WatchEntry::registerClass();
    Watch::registerClass();
    GraphicWatch::registerClass();
    TrackerProfile::registerClass();
    Tracker::registerClass();
    BitmapLog::registerClass();
    VCR::registerClass();
    KsDebugger::registerClass();
    // The graphic classes each get a dotted name here, so they can be made by name.
    GraphicArrowRight::registerClass();
    GraphicPause::registerClass();
    GraphicRestart::registerClass();
    GraphicStep::registerClass();
    GraphicCloseButton::registerClass();
    GraphicWindowHandle::registerClass();
    GraphicLog::registerClass();
    GraphicConsole::registerClass();
    GraphicArrowLeft::registerClass();
    GraphicBitmapLog::registerClass();
    GraphicDrawDebug::registerClass();
    GraphicKestrel::registerClass();
    GraphicMaximizeButton::registerClass();
    GraphicMinimizeButton::registerClass();
    GraphicOpen::registerClass();
    GraphicRecordOff::registerClass();
    GraphicRecordOn::registerClass();
    GraphicStats::registerClass();
    GraphicStop::registerClass();
    // The stats graph is the last class registered.
    StatsGraph::registerClass();
}

}  // namespace kestrel
