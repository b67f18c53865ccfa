#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class HeadlessBackend;
class InputPacer;

// Timed input for a headless run, read from text: one event a line, "frame kind values",
// injected just before that frame (frames count from 0). Blank lines and lines starting
// with '#' are skipped.
//
//   0 mousemove 340 256      pointer to stage pixel (340, 256)
//   3 mousedown 0            button 0 left, 1 middle, 2 right (or left/middle/right)
//   4 mouseup 0
//   9 keydown 70 [charCode]  key code; the character defaults to what the key types
//  10 keyup 70 [charCode]
//  12 wheel -3
//  20 focusout
//  30 focusin
//
// A line that cannot be read is skipped and reported with its line number; the rest of the
// script still runs. The events reach the stage as the window's do (InputPacer): a press and a
// release of one button or key on the same frame are seen on two frames.
class InputScript {
public:
    struct Entry {
        int frame;
        std::string kind;
        double a = 0, b = 0;
    };

    // The largest input read: a script holds a few lines a frame, so anything bigger is the
    // wrong file, and reading it would only fill the memory.
    static constexpr long long MAX_FILE_BYTES = 16LL << 20;
    // How many skipped lines are reported one by one; skippedLines() counts them all.
    static constexpr int MAX_REPORTED_ERRORS = 10;

    // `errors` gets the first MAX_REPORTED_ERRORS skipped lines, with the reason (the words
    // quoted from the line escaped and shortened, see PrintableText).
    static InputScript parse(std::string_view text, std::vector<std::string>* errors);
    // Reads a script from a file, a pipe or a device, blocking until its end. False, with the
    // reason in `problem`, when it does not exist, is a directory or a socket (PathKind's
    // words), gives more than MAX_FILE_BYTES (counted while it is read, so an endless device
    // such as /dev/zero ends there), cannot be read (the system's reason), or the memory for it
    // cannot be had ("not enough memory to read it"). A named pipe that no program writes into
    // yet is waited on, after calling `waitingForWriter`.
    static bool load(const std::string& path, InputScript& out, std::vector<std::string>* errors,
                     std::string* problem = nullptr,
                     const std::function<void()>& waitingForWriter = {});

    const std::vector<Entry>& entries() const { return _entries; }
    // The lines that could not be read, reported or not.
    long long skippedLines() const { return _skippedLines; }
    // Hands the events of `frame` to the backend through `pacer`.
    void apply(HeadlessBackend& backend, InputPacer& pacer, int frame) const;

    // The character a key types without modifiers (letters lower case), or 0.
    static int defaultCharCode(int keyCode);

private:
    std::vector<Entry> _entries;  // in frame order, file order within a frame
    long long _skippedLines = 0;
};

}  // namespace platform
