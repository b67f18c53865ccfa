#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gl/GLContext.h"
#include "platform/runtime/Trace.h"

namespace testsupport {

// Whether the tests may skip when GL is unavailable. CI sets KS_REQUIRE_GL=1: there Mesa's
// software GL is installed, so a missing context is a failure, not a reason to skip.
inline bool glRequired() {
    const char* value = std::getenv("KS_REQUIRE_GL");
    return value && std::string(value) == "1";
}

// Collects the trace output of its lifetime.
class TraceCapture {
public:
    TraceCapture() {
        platform::Trace::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~TraceCapture() { platform::Trace::setSink(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // The texts of the lines, without their "file:line: " prefix.
    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const std::string& line : lines) {
            const auto colon = line.find(": ");
            result.push_back(colon == std::string::npos ? line : line.substr(colon + 2));
        }
        return result;
    }

    std::vector<std::string> lines;
};

}  // namespace testsupport

// Skips the calling test, with a visible message, where no GL context can be made (and fails
// it instead where GL is required).
#define KS_REQUIRE_GL()                                                                       \
    do {                                                                                      \
        if (!::platform::GLContext::isAvailable()) {                                          \
            if (::testsupport::glRequired()) FAIL() << "GL is required here but unavailable"; \
            GTEST_SKIP() << "no EGL display or GL device: GL test skipped";                   \
        }                                                                                     \
    } while (false)
