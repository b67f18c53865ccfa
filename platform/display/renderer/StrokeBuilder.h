#pragma once

#include <vector>

#include "platform/display/list/GraphicsCommand.h"
#include "platform/display/renderer/PathRasterizer.h"

namespace platform {

// Turns a polyline (target pixels) into the polygons that make up its outline: one quad per
// segment, a joint piece at each corner and a cap at each open end. All pieces are given the
// same orientation, so rasterised together they add up to their union.
class StrokeBuilder {
public:
    using Vec = PathRasterizer::Vec;
    using Polygon = std::vector<Vec>;

    static void build(const std::vector<Vec>& points, bool closed, const StrokeStyle& style,
                      std::vector<Polygon>& out);

private:
    static void buildPieces(const std::vector<Vec>& points, bool closed, const StrokeStyle& style,
                            std::vector<Polygon>& out);
    static void orientPositively(Polygon& polygon);
    static void addDisc(Vec centre, double radius, std::vector<Polygon>& out);
    static void addJoint(Vec v, Vec d1, Vec d2, double hw, const StrokeStyle& style,
                         std::vector<Polygon>& out);
};

}  // namespace platform
