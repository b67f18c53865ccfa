#pragma once

namespace kestrel {

// Registers by name the save slot and the timer, tween and path managers.
void registerServiceClasses();

}  // namespace kestrel
