#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The one start-up sequence that registers every class and initialises the statics.
//
// Nothing is registered from namespace-scope initialisers: each layer hands the boot its own
// registration step (the application adds, in order: embedded resources, platform classes,
// engine classes and defaults, game classes), and `run` executes them once, in this order:
//   1. the runtime's own classes ("String", "Array");
//   2. every added step, in the order it was added.
// Steps added after `run` are run at once, so late layers (tests, tools) still register.
class Boot {
public:
    using Step = std::function<void()>;

    static void add(std::string name, Step step);
    static void run();
    static bool hasRun();
    // The names of the steps, in running order (for diagnostics).
    static std::vector<std::string> stepNames();
};

}  // namespace platform
