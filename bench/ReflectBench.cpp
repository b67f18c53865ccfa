// By-name access costs: value tweens write x, y and alpha of every tweened sprite by name each
// frame, and the watch window reads its lines by name.
#include <benchmark/benchmark.h>

#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Reflect.h"

namespace {

struct Base : platform::Object {
    double x = 0;
};

struct Sprite : Base {
    double get_alpha() const { return _alpha; }
    double set_alpha(double a) { return _alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
    double _alpha = 1;
};

// Registers Base with its field x, then Sprite with Base as parent and alpha as a getter/setter
// property, before wrapping a new Sprite in a Dynamic, so that name lookups on it resolve through
// the class info.
platform::Dynamic makeSprite() {
    platform::ClassInfo::define<Base>("bench.Base").field("x", &Base::x);
    platform::ClassInfo::define<Sprite>("bench.Sprite")
        .parent<Base>()
        .property("alpha", &Sprite::get_alpha, &Sprite::set_alpha, &Sprite::_alpha);
    return platform::Dynamic(platform::make<Sprite>());
}

// Sprite declares no x of its own, so the name "x" is found only through the parent registration.
void WriteInheritedFieldByName(benchmark::State& state) {
    platform::Dynamic sprite = makeSprite();
    double v = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Reflect::setProperty(sprite, "x", v += 0.5));
}
BENCHMARK(WriteInheritedFieldByName);

void WritePropertyThroughSetterByName(benchmark::State& state) {
    platform::Dynamic sprite = makeSprite();
    double v = 0;
    // From the hundredth write on, v passes 1, so the setter clamps alpha to 1, e.g. 1.3 stores 1.
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Reflect::setProperty(sprite, "alpha", v += 0.01));
}
BENCHMARK(WritePropertyThroughSetterByName);

void ReadPropertyByName(benchmark::State& state) {
    platform::Dynamic sprite = makeSprite();
    for (auto _ : state) benchmark::DoNotOptimize(platform::Reflect::getProperty(sprite, "alpha"));
}
BENCHMARK(ReadPropertyByName);

}  // namespace

BENCHMARK_MAIN();
