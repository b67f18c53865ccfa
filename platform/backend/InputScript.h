#pragma once

#include <string>
#include <vector>

namespace platform {

class HeadlessBackend;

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
// script still runs.
class InputScript {
public:
    struct Entry {
        int frame;
        std::string kind;
        double a = 0, b = 0;
    };

    // The largest input file read: a script holds a few lines a frame, so anything bigger is
    // the wrong file, and reading it would only fill the memory.
    static constexpr long long MAX_FILE_BYTES = 16LL << 20;

    static InputScript parse(const std::string& text, std::vector<std::string>* errors);
    // Reads a script file. False, with the reason in `problem`, when it does not exist, is
    // no regular file (a folder, a device such as /dev/zero, a pipe: never waited on), is
    // larger than MAX_FILE_BYTES or cannot be read.
    static bool load(const std::string& path, InputScript& out, std::vector<std::string>* errors,
                     std::string* problem = nullptr);

    const std::vector<Entry>& entries() const { return _entries; }
    // Injects the events of `frame` into the backend.
    void apply(HeadlessBackend& backend, int frame) const;

    // The character a key types without modifiers (letters lower case), or 0.
    static int defaultCharCode(int keyCode);

private:
    std::vector<Entry> _entries;  // in frame order, file order within a frame
};

}  // namespace platform
