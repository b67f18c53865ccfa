#pragma once

namespace kestrel {

// Registers by name the log, debugger, console, watch, bitmap-log and VCR front ends.
void registerDebuggerFrontEndClasses();

}  // namespace kestrel
