#pragma once

namespace kestrel {

// A custom float uniform of a post-process pass: its location in the pass's program and the
// value sent every frame.
class Uniform {
public:
    Uniform(int id, double value) : id(id), value(value) {}

    int id;
    double value;
};

}  // namespace kestrel
