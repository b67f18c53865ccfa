#pragma once

#include <string>

namespace platform {

// A class known to the runtime by its dotted name.
class ClassInfo {
public:
    explicit ClassInfo(std::string dottedName) : _name(std::move(dottedName)) {}
    const std::string& name() const noexcept { return _name; }

private:
    std::string _name;
};

}  // namespace platform
