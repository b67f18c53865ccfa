#include "platform/backend/HeadlessDriver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/backend/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/InputScript.h"

namespace platform {

namespace {

// "--name value" or "--name=value"; advances i past what it used.
bool takeValue(const std::string& name, int argc, const char* const* argv, int& i,
               std::string& value) {
    const std::string word = argv[i];
    if (word == name) {
        if (i + 1 >= argc) return false;
        value = argv[++i];
        return true;
    }
    value = word.substr(name.size() + 1);
    return true;
}

bool matches(const std::string& word, const std::string& name) {
    return word == name || word.rfind(name + "=", 0) == 0;
}

bool parseFrames(const std::string& text, int& frames) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 1000000000L) return false;
    frames = static_cast<int>(value);
    return true;
}

// Why the input file cannot be used, or nothing when it is a readable file.
std::optional<std::string> inputFileProblem(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return std::string("no such file");
    if (std::filesystem::is_directory(status)) return std::string("is a directory");
    std::ifstream in(path);
    if (!in) return std::string(std::strerror(errno));
    return std::nullopt;
}

}  // namespace

HeadlessOptions HeadlessDriver::parse(int argc, const char* const* argv) {
    HeadlessOptions options;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i] ? argv[i] : "";
        std::string value;
        if (word == "--headless") {
            options.headless = true;
        } else if (matches(word, "--frames")) {
            if (!takeValue("--frames", argc, argv, i, value) || !parseFrames(value, options.frames))
                options.error = "--frames needs a whole number of frames";
        } else if (matches(word, "--screenshot")) {
            if (!takeValue("--screenshot", argc, argv, i, options.screenshot) ||
                options.screenshot.empty())
                options.error = "--screenshot needs a file path";
        } else if (matches(word, "--input")) {
            if (!takeValue("--input", argc, argv, i, options.input) || options.input.empty())
                options.error = "--input needs a file path";
        } else {
            options.arguments.push_back(word);
        }
    }
    return options;
}

bool HeadlessDriver::install(const HeadlessOptions& options) {
    auto backend = std::make_unique<HeadlessBackend>();
    backend->setMaxFrames(options.frames);
    backend->setScreenshotPath(options.screenshot);
    if (!options.input.empty()) {
        if (auto problem = inputFileProblem(options.input)) {
            std::fprintf(stderr, "headless: cannot use the input file %s: %s\n", options.input.c_str(),
                         problem->c_str());
            return false;
        }
        InputScript script;
        std::vector<std::string> errors;
        if (!InputScript::load(options.input, script, &errors)) {
            std::fprintf(stderr, "headless: cannot read the input file %s\n",
                         options.input.c_str());
            return false;
        }
        for (const auto& e : errors)
            std::fprintf(stderr, "headless: %s: %s (skipped)\n", options.input.c_str(), e.c_str());
        backend->setScript(std::move(script));
    }
    Application::useBackend(std::move(backend));
    return true;
}

}  // namespace platform
