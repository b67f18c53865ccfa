#pragma once

namespace kestrel {

// Registers by name the object kinds, basic and physical objects, the collision quad tree and
// its list cells, groups, their iterator, sprite groups and the tilemap base. Run once by the
// boot.
void registerObjectClasses();

// Class initialisation of the physical object (the resolver's scratch rectangles); run once by
// the boot after the math classes are ready.
void initObjectClasses();

}  // namespace kestrel
