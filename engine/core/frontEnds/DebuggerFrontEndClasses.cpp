/*
 * Registers by name, in one call, the six debugger-related front ends, so that a single startup
 * step makes all of them known to the runtime's class registry.
 */
#include "engine/core/frontEnds/DebuggerFrontEndClasses.h"

#include "engine/core/frontEnds/BitmapLogFrontEnd.h"
#include "engine/core/frontEnds/ConsoleFrontEnd.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/core/frontEnds/VCRFrontEnd.h"
#include "engine/core/frontEnds/WatchFrontEnd.h"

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
