#pragma once

#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Matrix;
}

namespace kestrel {

// What a linear gradient fill needs besides its colours: the gradient box, one alpha per
// colour (0..1) and the colour stops on the 0..255 scale.
class GradientFillInfo : public platform::Object {
public:
    GradientFillInfo() = default;

    // Makes the record readable by name ("kestrel.util.GradientFillInfo").
    static void registerClass();

    platform::Ref<platform::Matrix> matrix;
    std::vector<double> alpha;
    std::vector<int> ratio;
};

}  // namespace kestrel
