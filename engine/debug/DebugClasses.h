#pragma once

namespace kestrel {

// Registers by name the debugger overlay, its windows, buttons, icons and log styles.
void registerDebugClasses();

}  // namespace kestrel
