#pragma once

#include "platform/runtime/Object.h"

namespace kestrel {

// The thirty standard easing functions, mapping the linear progress t of a tween pass to the
// eased progress. Nothing is clamped: values outside 0..1 go through the same formulas. The
// constants are plain statics read at every call, so changing one (say ELASTIC_AMPLITUDE)
// takes effect at once.
// Nothing creates an instance; the class only groups its statics.
class KsEase : public platform::Object {
public:
    // Makes the functions and constants reachable by name; run once by the boot.
    static void registerClass();

    static double PI2;
    static double EL;
    static double B1;
    static double B2;
    static double B3;
    static double B4;
    static double B5;
    static double B6;
    static double ELASTIC_AMPLITUDE;
    static double ELASTIC_PERIOD;

    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);
    static double cubeIn(double t);
    static double cubeOut(double t);
    static double cubeInOut(double t);
    static double quartIn(double t);
    static double quartOut(double t);
    static double quartInOut(double t);
    static double quintIn(double t);
    static double quintOut(double t);
    static double quintInOut(double t);
    static double sineIn(double t);
    static double sineOut(double t);
    static double sineInOut(double t);
    static double bounceIn(double t);
    static double bounceOut(double t);
    static double bounceInOut(double t);
    static double circIn(double t);
    static double circOut(double t);
    static double circInOut(double t);
    static double expoIn(double t);
    static double expoOut(double t);
    static double expoInOut(double t);
    static double backIn(double t);
    static double backOut(double t);
    static double backInOut(double t);
    static double elasticIn(double t);
    static double elasticOut(double t);
    static double elasticInOut(double t);

private:
    // The bounce curve shared by the three bounce functions.
    static double bounce(double x);
};

}  // namespace kestrel
