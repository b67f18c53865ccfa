#include "platform/backend/HeadlessDriver.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/backend/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/InputScript.h"
#include "platform/display/renderer/BandedRenderer.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/AtomicFileError.h"
#include "platform/runtime/PrintableText.h"

namespace platform {

namespace {

// Counts are written in digits alone, as KS_THREADS is: no blank and no sign before or after.
bool parseThreads(const std::string& text, int& threads) {
    const std::optional<int> parsed = BandedRenderer::parseThreads(text);
    if (parsed) threads = *parsed;
    return parsed.has_value();
}

bool parseFrames(const std::string& text, int& frames) {
    const char* end = text.data() + text.size();
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] == '-' || error != std::errc() || stop != end || value > 1000000000)
        return false;
    frames = value;
    return true;
}

// One command-line option. The table below is both the parser and the usage text.
struct Option {
    const char* name;
    const char* value;     // the value's placeholder in the usage; null for a plain switch
    const char* help;      // lines after the first are indented under it
    const char* badValue;  // the message for a missing or bad value
    // Stores the value; false when it is not acceptable. Null: the switch is kept in
    // `arguments` for whoever reads the process arguments.
    bool (*apply)(HeadlessOptions&, const std::string& value);
    // Means something only in a headless run: refused without --headless rather than ignored
    // while a window runs until it is closed.
    bool headlessOnly = false;
};

const Option kOptions[] = {
    {"--help", nullptr, "print these options and exit", nullptr,
     [](HeadlessOptions& o, const std::string&) { return o.help = true; }},
    {"--headless", nullptr,
     "run without a window or sound device, as fast as the machine allows;\n"
     "without --frames it runs until the process is stopped (Ctrl-C)",
     nullptr, [](HeadlessOptions& o, const std::string&) { return o.headless = true; }},
    {"--frames", "N", "with --headless: stop after N frames",
     "--frames needs a whole number of frames",
     [](HeadlessOptions& o, const std::string& v) { return parseFrames(v, o.frames); }, true},
    {"--screenshot", "PATH", "with --headless: save the last frame as a PNG file",
     "--screenshot needs a file path",
     [](HeadlessOptions& o, const std::string& v) { return !(o.screenshot = v).empty(); }, true},
    {"--input", "FILE", "with --headless: play the timed input events in FILE",
     "--input needs a file path",
     [](HeadlessOptions& o, const std::string& v) { return !(o.input = v).empty(); }, true},
    {"--threads", "N", "draw each frame on N threads (default: the machine's cores, at most 8)",
     "--threads needs a whole number from 1 to 256",
     [](HeadlessOptions& o, const std::string& v) { return parseThreads(v, o.threads); }},
    {"-livereload", nullptr, "reload the asset manifest when it changes on disk", nullptr, nullptr},
};

const Option* findOption(const std::string& word) {
    for (const Option& option : kOptions) {
        const std::string name = option.name;
        if (word == name) return &option;
        // A value may also follow an equals sign: --frames=10.
        if (option.value && word.rfind(name + "=", 0) == 0) return &option;
    }
    return nullptr;
}

// Why a word that is no option is refused: the program takes no other words, and a word it
// ignored would hide a mistake (a value given to the wrong switch, a lost switch name).
std::string notAnOption(const std::string& word) {
    if (word.empty()) return "empty argument";
    if (word[0] == '-') return "unknown option: " + PrintableText::of(word);
    return "unexpected argument: " + PrintableText::of(word);
}

// Reads the option's value from "--name=value" or the next word; advances i past what it used.
bool takeValue(const Option& option, int argc, const char* const* argv, int& i,
               std::string& value) {
    const std::string word = argv[i];
    if (word != option.name) {
        value = word.substr(std::string(option.name).size() + 1);
        return true;
    }
    if (i + 1 >= argc || !argv[i + 1]) return false;
    value = argv[++i];
    return true;
}

// The path as the user meant it: from the folder the program was started in, which it leaves
// for its own folder before the first frame.
std::string fromStartingFolder(const std::string& path) {
    if (path.empty()) return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

bool loadInput(const std::string& shown, const std::string& path, HeadlessBackend& backend) {
    InputScript script;
    std::vector<std::string> errors;
    std::string problem;
    const auto waiting = [&] {
        std::fprintf(stderr, "headless: waiting for a program to write into the input pipe %s\n",
                     shown.c_str());
    };
    if (!InputScript::load(path, script, &errors, &problem, waiting)) {
        std::fprintf(stderr, "headless: cannot use the input file %s: %s\n", shown.c_str(),
                     problem.c_str());
        return false;
    }
    for (const auto& e : errors)
        std::fprintf(stderr, "headless: %s: %s (skipped)\n", shown.c_str(), e.c_str());
    if (const long long rest = script.skippedLines() - static_cast<long long>(errors.size()))
        std::fprintf(stderr, "headless: %s: %lld more %s that cannot be read (skipped)\n",
                     shown.c_str(), rest, rest == 1 ? "line" : "lines");
    backend.setScript(std::move(script));
    return true;
}

// The screenshot written over the input file (the same name, a link to it, a hard link) would
// destroy the input the run was made from.
std::optional<std::string> whyNotOverInput(const HeadlessOptions& options,
                                           const std::string& screenshot,
                                           const std::string& input) {
    std::error_code error;
    if (input.empty() || !std::filesystem::equivalent(screenshot, input, error)) return {};
    return "it is the same file as the input " + AtomicFileError::shown(options.input);
}

// Checked before the first frame, so that a long run is not lost to a typo in the folder.
bool screenshotWritable(const HeadlessOptions& options, const std::string& screenshot,
                        const std::string& input) {
    auto problem = AtomicFile::whyNotReplaceable(screenshot);
    if (!problem) problem = whyNotOverInput(options, screenshot, input);
    if (!problem) return true;
    std::fprintf(stderr, "headless: cannot write the screenshot %s: %s\n",
                 AtomicFileError::shown(options.screenshot).c_str(), problem->c_str());
    return false;
}

}  // namespace

HeadlessOptions HeadlessDriver::parse(int argc, const char* const* argv) {
    HeadlessOptions options;
    if (argc > 0) options.arguments.push_back(argv[0] ? argv[0] : "");
    const Option* needsHeadless = nullptr;  // the first option given that only a headless run uses
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i] ? argv[i] : "";
        const Option* option = findOption(word);
        if (!option) {
            options.error = notAnOption(word);
            continue;
        }
        if (!option->apply) {
            options.arguments.push_back(word);
            continue;
        }
        if (option->headlessOnly && !needsHeadless) needsHeadless = option;
        std::string value;
        if (option->value && !takeValue(*option, argc, argv, i, value)) {
            options.error = option->badValue;
            continue;
        }
        if (!option->apply(options, value)) options.error = option->badValue;
    }
    if (options.error.empty() && needsHeadless && !options.headless)
        options.error = std::string(needsHeadless->name) +
                        " needs --headless (without it a window opens and runs until it is "
                        "closed)";
    return options;
}

std::string HeadlessDriver::usage(const std::string& program) {
    std::string text = "Usage: " + program + " [options]\n\nOptions:\n";
    const size_t column = 22;
    for (const Option& option : kOptions) {
        std::string head = std::string("  ") + option.name;
        if (option.value) head += std::string(" ") + option.value;
        head.resize(std::max(head.size() + 1, column), ' ');
        std::string help = option.help;
        for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
            help.insert(at + 1, column, ' ');
        text += head + help + "\n";
    }
    return text;
}

bool HeadlessDriver::install(const HeadlessOptions& options) {
    const std::string screenshot = fromStartingFolder(options.screenshot);
    const std::string input = fromStartingFolder(options.input);
    if (!screenshot.empty() && !screenshotWritable(options, screenshot, input)) return false;
    auto backend = std::make_unique<HeadlessBackend>();
    backend->setMaxFrames(options.frames);
    backend->setScreenshotPath(screenshot);
    if (!input.empty() && !loadInput(AtomicFileError::shown(options.input), input, *backend))
        return false;
    Application::useBackend(std::move(backend));
    return true;
}

}  // namespace platform
