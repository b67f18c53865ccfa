#pragma once

namespace kestrel {

// Registers the geometry, math and signal classes by name (points, vectors, rectangles, the
// matrix, the random generator, label-value pairs, point range bounds and their pools). The
// engine's boot step runs it once, after the runtime's own classes.
void registerMathClasses();

}  // namespace kestrel
