#pragma once

#include <string>
#include <vector>

namespace assetgen {

// The asset list read by the program's asset catalogue: an array of records {id, path, type}
// in identifier order,
// written in the runtime's text serialization (strings URL-encoded, repeated strings as
// back-references, exactly as the runtime's writer would produce them).
class Manifest {
public:
    void add(const std::string& id, const std::string& path, const std::string& type);
    std::string text() const;
    std::size_t size() const { return _records.size(); }

private:
    struct Record {
        std::string id, path, type;
    };
    std::vector<Record> _records;
};

}  // namespace assetgen
