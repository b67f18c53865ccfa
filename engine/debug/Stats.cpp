#include "engine/debug/Stats.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {
// Samples kept per series; older ones are dropped.
constexpr std::size_t HISTORY = 120;
}

Stats::Stats() : Window("Stats") {}

void Stats::sample(std::vector<int>& series, int value) {
    if (_paused) return;
    series.push_back(value);
    if (series.size() > HISTORY) series.erase(series.begin());
}

void Stats::kestrelUpdate(int ms) { sample(_updateTimes, ms); }
void Stats::kestrelDraw(int ms) { sample(_drawTimes, ms); }
void Stats::activeObjects(int count) { sample(_activeObjects, count); }
void Stats::visibleObjects(int count) { sample(_visibleObjects, count); }
void Stats::drawCalls(int count) { sample(_drawCalls, count); }
void Stats::onFocus() { _paused = false; }
void Stats::onFocusLost() { _paused = true; }

void Stats::registerClass() {
    using S = Stats;
    platform::ClassInfo::define<S>("kestrel.system.debug.Stats")
        .parent<Window>()
        .field("_paused", &S::_paused)
        .method("kestrelUpdate", &S::kestrelUpdate)
        .method("kestrelDraw", &S::kestrelDraw)
        .method("activeObjects", &S::activeObjects)
        .method("visibleObjects", &S::visibleObjects)
        .method("drawCalls", &S::drawCalls)
        .method("onFocus", &S::onFocus)
        .method("onFocusLost", &S::onFocusLost);
}

}  // namespace kestrel
