#pragma once

#include <optional>
#include <vector>

#include "engine/math/util/IKsDestroyable.h"
#include "engine/services/TweenOptions.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsObject;
class KsPoint;
class KsSprite;
class KsTweenManager;
class VarTween;
class NumTween;
class AngleTween;
class ColorTween;
class LinearMotion;
class QuadMotion;
class CubicMotion;
class CircularMotion;
class LinearPath;
class QuadPath;

// The base of the engine's tweens: turns elapsed time into a progress `scale` (0 to 1, shaped by
// `ease`), with a delay before the first pass and between passes. The type decides what happens
// when a pass ends: PERSIST stops and stays, LOOPING starts again, PINGPONG starts again the
// other way, ONESHOT stops and is discarded; BACKWARD runs passes from end to start.
//
// Every tween lives in the one manager, `KsTween::manager`, which updates the active ones once
// per engine step and calls `finish` on those whose pass ended. The static factories create a
// tween, set it up (which starts it) and hand it to the manager.
class KsTween : public platform::Object, public IKsDestroyable {
public:
    static constexpr int PERSIST = 1;
    static constexpr int LOOPING = 2;
    static constexpr int PINGPONG = 4;
    static constexpr int ONESHOT = 8;
    static constexpr int BACKWARD = 16;

    explicit KsTween(std::optional<TweenOptions> options = std::nullopt);

    // Makes the class known by name ("kestrel.tweens.KsTween"); run once by the boot.
    static void registerClass();

    static platform::Ref<KsTweenManager> manager;

    // --- factories: create, set up (which starts) and add to the manager
    // Writes the numeric fields named in `values` (a record of name -> end number) on `target`.
    static platform::Ref<VarTween> tween(const platform::Dynamic& target,
                                         const platform::Dynamic& values, double duration = 1,
                                         const std::optional<TweenOptions>& options = std::nullopt);
    static platform::Ref<NumTween> num(double fromValue, double toValue, double duration = 1,
                                       const std::optional<TweenOptions>& options = std::nullopt,
                                       platform::Callback<void(double)> tweenFunction = nullptr);
    static platform::Ref<AngleTween> angle(
        const platform::Ref<KsSprite>& sprite, double fromAngle, double toAngle,
        double duration = 1, const std::optional<TweenOptions>& options = std::nullopt);
    static platform::Ref<ColorTween> color(
        const platform::Ref<KsSprite>& sprite, double duration = 1, int fromColor = 0,
        int toColor = 0, const std::optional<TweenOptions>& options = std::nullopt);
    static platform::Ref<LinearMotion> linearMotion(
        const platform::Ref<KsObject>& object, double fromX, double fromY, double toX, double toY,
        double durationOrSpeed = 1, bool useDuration = true,
        const std::optional<TweenOptions>& options = std::nullopt);
    static platform::Ref<QuadMotion> quadMotion(
        const platform::Ref<KsObject>& object, double fromX, double fromY, double controlX,
        double controlY, double toX, double toY, double durationOrSpeed = 1,
        bool useDuration = true, const std::optional<TweenOptions>& options = std::nullopt);
    static platform::Ref<CubicMotion> cubicMotion(
        const platform::Ref<KsObject>& object, double fromX, double fromY, double aX, double aY,
        double bX, double bY, double toX, double toY, double duration = 1,
        const std::optional<TweenOptions>& options = std::nullopt);
    static platform::Ref<CircularMotion> circularMotion(
        const platform::Ref<KsObject>& object, double centerX, double centerY, double radius,
        double angle, bool clockwise, double durationOrSpeed = 1, bool useDuration = true,
        const std::optional<TweenOptions>& options = std::nullopt);
    // The path factories copy the points' coordinates; the caller keeps its points.
    static platform::Ref<LinearPath> linearPath(
        const platform::Ref<KsObject>& object, const std::vector<platform::Ref<KsPoint>>* points,
        double durationOrSpeed = 1, bool useDuration = true,
        const std::optional<TweenOptions>& options = std::nullopt);
    static platform::Ref<QuadPath> quadPath(
        const platform::Ref<KsObject>& object, const std::vector<platform::Ref<KsPoint>>* points,
        double durationOrSpeed = 1, bool useDuration = true,
        const std::optional<TweenOptions>& options = std::nullopt);

    bool active = false;
    // Seconds of one pass, without delays.
    double duration = 0;
    EaseFunction ease;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    int type = ONESHOT;
    // The pass reached its end; the manager then calls finish().
    bool finished = false;
    // Progress of the pass after easing and direction.
    double scale = 0;
    bool backward = false;
    // Completed passes.
    int executions = 0;
    double startDelay = 0;
    double loopDelay = 0;
    // Clock of the current pass, its delay included.
    double _secondsSinceStart = 0;
    double _delayToUse = 0;
    // onStart has run in this pass.
    bool _running = false;
    // A restart was asked while inactive; it happens when the tween becomes active.
    bool _waitingForRestart = false;

    // The options to use: absent options, or an absent type, mean ONESHOT.
    virtual TweenOptions resolveTweenOptions(std::optional<TweenOptions> options);
    void destroy() override;
    virtual void update(double elapsed);
    virtual platform::Ref<KsTween> start();
    // Ends the tween without completion and takes it out of the manager.
    virtual void cancel();
    // The end of a pass: counts it, calls onComplete and applies the type's end action.
    virtual void finish();
    virtual void onEnd();
    virtual void restart();
    virtual platform::Ref<KsTween> setDelays(std::optional<double> startDelay = std::nullopt,
                                             std::optional<double> loopDelay = std::nullopt);
    virtual double set_startDelay(double value);
    virtual double set_loopDelay(double value);
    // Progress of the pass without easing (no upper bound).
    virtual double get_percent();
    virtual double set_percent(double value);
    virtual int set_type(int value);
    virtual bool set_active(bool value);

    bool get_active() const { return active; }
    int get_type() const { return type; }
    double get_startDelay() const { return startDelay; }
    double get_loopDelay() const { return loopDelay; }

protected:
    // The delay of the current pass: the loop delay once a pass has completed.
    double currentDelay() const { return executions > 0 ? loopDelay : startDelay; }
    // The kind whose end action a finished pass takes.
    int endKind() const;
    // Adds a freshly set-up tween to the manager (when there is one).
    template <typename T>
    static platform::Ref<T> addToManager(const platform::Ref<T>& tween);
    static void addToManagerImpl(const platform::Ref<KsTween>& tween);
};

template <typename T>
platform::Ref<T> KsTween::addToManager(const platform::Ref<T>& tween) {
    addToManagerImpl(tween);
    return tween;
}

}  // namespace kestrel

// The factories hand out these kinds; including them here lets a caller use any factory with
// this header alone.
#include "engine/services/motion/Motion.h"
#include "engine/services/tweens/AngleTween.h"
#include "engine/services/tweens/ColorTween.h"
#include "engine/services/tweens/NumTween.h"
#include "engine/services/tweens/VarTween.h"
