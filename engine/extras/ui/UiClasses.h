#pragma once

namespace kestrel {

// Makes the button and value-bar classes known by name ("kestrel.ui.*"); run once by the boot.
void registerUiClasses();

}  // namespace kestrel
