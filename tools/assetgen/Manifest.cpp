/*
 * Keeps {id, path, type} records and serializes them as one text string. The records are sorted by
 * id. The output is wrapped as "a" … "h", and each record is wrapped as "o" … "g" with key and
 * value strings alternating. A StringWriter shared across the whole output writes a string as
 * "y<length>:<encoded>" the first time and as "R<number>" after that. With no records the text is
 * "ah".
 */
#include "tools/assetgen/Manifest.h"

#include <algorithm>
#include <map>

namespace assetgen {

namespace {

std::string urlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // Letters, digits, '-', '_' and '.' pass through. Any other byte becomes %XX: for example,
        // '/' (0x2F) gives "%2F".
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Writes strings, numbering each new one and repeating known ones by number.
class StringWriter {
public:
    // Numbers are given in order of first appearance. In the first record, "id" gets 0, its id 1,
    // "path" 2 and so on, so later records write the key "id" as "R0".
    void write(std::string& out, const std::string& value) {
        auto it = _seen.find(value);
        if (it != _seen.end()) {
            out += "R" + std::to_string(it->second);
            return;
        }
        const int index = static_cast<int>(_seen.size());
        _seen.emplace(value, index);
        const std::string encoded = urlEncode(value);
        // The length counts the encoded characters, not the raw ones.
        out += "y" + std::to_string(encoded.size()) + ":" + encoded;
    }

private:
    std::map<std::string, int> _seen;
};

}  // namespace

void Manifest::add(const std::string& id, const std::string& path, const std::string& type) {
    _records.push_back({id, path, type});
}

std::string Manifest::text() const {
    // The sort works on a copy, so text can be const and add order is kept in _records. Records
    // with equal ids may come out in either order.
    std::vector<Record> sorted = _records;
    std::sort(sorted.begin(), sorted.end(),
              [](const Record& a, const Record& b) { return a.id < b.id; });
    StringWriter strings;
    std::string out = "a";
    for (const Record& r : sorted) {
        out += "o";
        strings.write(out, "id");
        strings.write(out, r.id);
        strings.write(out, "path");
        strings.write(out, r.path);
        strings.write(out, "type");
        strings.write(out, r.type);
        out += "g";
    }
    out += "h";
    return out;
}

}  // namespace assetgen
