#pragma once

namespace kestrel {

// Makes every engine class known by name, then sets the statics that need them (the hub's
// defaults among them). The program's boot runs it once, in its engine step; tests and
// benchmarks that build engine objects run it too.
void registerEngineClasses();

}  // namespace kestrel
