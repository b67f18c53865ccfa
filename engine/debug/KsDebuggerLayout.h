#pragma once

namespace kestrel {

// How the debugger overlay arranges its windows.
enum class KsDebuggerLayout { STANDARD, MICRO, BIG, TOP, LEFT, RIGHT };

}  // namespace kestrel
