#include "platform/runtime/Boot.h"

#include <utility>

#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/DynamicArray.h"

namespace platform {

namespace {

// Stands for texts in the class registry: the class of a String value.
class TextClass : public Object {};

struct BootState {
    std::vector<std::pair<std::string, Boot::Step>> steps;
    bool ran = false;
    bool finished = false;
};

BootState& state() {
    static BootState instance;
    return instance;
}

void registerRuntimeClasses() {
    ClassInfo::define<TextClass>("String").noFactory();
    ClassInfo::define<DynamicArray>("Array");
}

}  // namespace

void Boot::add(std::string name, Step step) {
    BootState& s = state();
    s.steps.emplace_back(std::move(name), step);
    // During the run the loop reaches the new step; after it, the step runs now.
    if (s.finished) step();
}

void Boot::run() {
    BootState& s = state();
    if (s.ran) return;
    s.ran = true;
    registerRuntimeClasses();
    // By index: a step may add further steps, which then run in turn.
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        Step step = s.steps[i].second;
        step();
    }
    s.finished = true;
}

bool Boot::hasRun() { return state().ran; }

std::vector<std::string> Boot::stepNames() {
    std::vector<std::string> names;
    for (const auto& step : state().steps) names.push_back(step.first);
    return names;
}

}  // namespace platform
