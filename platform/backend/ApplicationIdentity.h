#pragma once

#include <string>

namespace platform {

// Who the program is: it names the user's application storage directory.
struct ApplicationIdentity {
    std::string company;
    std::string file;
    std::string packageIdentifier;
    std::string version;
};

}  // namespace platform
