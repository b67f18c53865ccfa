#pragma once

#include <climits>
#include <string>
#include <utility>

#include "platform/runtime/Error.h"
#include "platform/runtime/PrintableText.h"

namespace platform {

// A write that AtomicFile could not carry out. The message names the path the caller gave (not
// a temporary file or the end of a link) and why: "Cannot write <path>: <reason>"; reason()
// alone serves a caller that names the file in its own words.
class AtomicFileError : public Error {
public:
    AtomicFileError(const std::string& path, std::string reason)
        : Error("Cannot write " + shown(path) + ": " + reason), _reason(std::move(reason)) {}

    const std::string& reason() const { return _reason; }

    // A path as the messages quote it: control bytes escaped, whole up to the longest path the
    // system takes.
    static std::string shown(const std::string& path) { return PrintableText::of(path, PATH_MAX); }

private:
    std::string _reason;
};

}  // namespace platform
