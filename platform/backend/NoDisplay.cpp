/*
 * Prints to stderr why the window cannot open, naming the displays taken from DISPLAY and
 * WAYLAND_DISPLAY. Both messages end with the hint to run headless.
 */
#include "platform/backend/NoDisplay.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

const char* const HEADLESS_HINT = "Run with --headless to play without a window.\n";

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The displays the environment names, X's first as it is tried first.
std::string namedDisplays() {
    const std::string x = variable("DISPLAY");
    const std::string wayland = variable("WAYLAND_DISPLAY");
    // With one of the two set this yields that one alone, and with neither it yields the empty
    // text that isNamed reads as no display; only both are joined with "or".
    if (x.empty() || wayland.empty()) return x + wayland;
    return x + " or " + wayland;
}

}  // namespace

bool NoDisplay::isNamed() { return !namedDisplays().empty(); }

void NoDisplay::reportUnnamed() {
    std::fprintf(stderr,
                 "No display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                 "%s",
                 HEADLESS_HINT);
}

void NoDisplay::reportCannotOpen(const std::string& reason) {
    std::fprintf(stderr, "Cannot open the display %s (%s).\n%s", namedDisplays().c_str(),
                 reason.c_str(), HEADLESS_HINT);
}

}  // namespace platform
