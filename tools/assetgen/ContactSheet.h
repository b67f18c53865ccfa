#pragma once

#include <string>

namespace assetgen {

class AssetSink;

// One PNG that shows every generated picture on a labelled grid, for a look by eye.
class ContactSheet {
public:
    static void write(const AssetSink& sink, const std::string& path);
};

}  // namespace assetgen
