#pragma once

namespace kestrel {

// Makes every engine class known by name, then sets the statics that need them
// (initEngineStatics). The program's boot runs it once, in its engine step; tests and
// benchmarks that build engine objects run it too.
void registerEngineClasses();

// The engine's class statics, set in this order: the log's styles, the bitmap pool's scratch
// rectangle, the flicker pool, the drawing scratch sprite, the collision scratch rectangles,
// then the hub's defaults (KsG::initClass).
void initEngineStatics();

// Empties every static Ref of the engine (the hub's fields and the class statics named in
// docs/README.md), in the reverse order of the boot, so that nothing they hold is freed by the
// C++ run time's static destructors, whose order across files is not defined. The game leaves
// the stage and the hub is released first (its states' destroy still uses the log, the
// cameras, sound and inputs); the plugins' managers, the mouse control's and the flicker's
// references to sprites, the caches that destroying refilled and the scratch objects follow;
// the log's styles go last. Run by the program's shutdown and at the end of the tests;
// initEngineStatics sets the statics again.
void releaseEngineStatics();

}  // namespace kestrel
