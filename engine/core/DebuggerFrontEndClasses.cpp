/*
 * Registers by name the log, debugger, console, watch, bitmap log and VCR front ends, one
 * registerClass call each. registerEngineClasses runs this group right after the hub classes.
 */
#include "engine/core/DebuggerFrontEndClasses.h"

#include "engine/core/BitmapLogFrontEnd.h"
#include "engine/core/ConsoleFrontEnd.h"
#include "engine/core/DebuggerFrontEnd.h"
#include "engine/core/LogFrontEnd.h"
#include "engine/core/VCRFrontEnd.h"
#include "engine/core/WatchFrontEnd.h"

namespace kestrel {

void registerDebuggerFrontEndClasses() {
    LogFrontEnd::registerClass();
    DebuggerFrontEnd::registerClass();
    ConsoleFrontEnd::registerClass();
    WatchFrontEnd::registerClass();
    BitmapLogFrontEnd::registerClass();
    VCRFrontEnd::registerClass();
}

}  // namespace kestrel
