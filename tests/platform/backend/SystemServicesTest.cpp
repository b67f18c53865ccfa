/*
 * Tests a handful of small platform services one at a time: Memory's reading of a statm line and
 * of live memory use, UrlOpener's filter on which links it opens and its spawn under a process
 * limit, Multitouch's refusal of unknown input modes, and SdlKeyMap's turning of SDL key events
 * into key codes, character codes and key locations. Most tests run a table of cases, streaming
 * each case's name on failure. Only the Multitouch test changes process-wide state, and it ends
 * with the mode set to TOUCH_POINT.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/Memory.h"
#include "platform/backend/Multitouch.h"
#include "platform/backend/SdlKeyMap.h"
#include "platform/backend/UrlOpener.h"
#include "platform/display/list/KeyLocation.h"
#include "support/UnderProcessLimit.h"

using namespace platform;

TEST(MemoryTest, ResidentPagesTimesPageSize) {
    // Only the second statm field, resident pages, counts: 250 pages × 4096 bytes = 1,024,000
    // bytes; the 1000 total pages are ignored.
    EXPECT_EQ(Memory::parseStatm("1000 250 30 1 0 400 0", 4096), 250u * 4096u);
    // Text that does not parse yields 0 rather than an error.
    EXPECT_EQ(Memory::parseStatm("garbage", 4096), 0u);
    EXPECT_GT(Memory::inUse(), 0u);
}

// The table admits only a lowercase http or https scheme with a host; an empty host, other
// schemes, a leading option-like dash, spaces, newlines and an upper-case scheme are all refused.
TEST(UrlOpenerTest, OnlyPlainWebLinksAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    } cases[] = {
        {"http://example.org", true},
        {"https://example.org/path?q=1&r=2", true},
        {"https://", false},
        {"ftp://example.org", false},
        {"javascript:alert(1)", false},
        {"-n https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"HTTP://EXAMPLE.ORG", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlOpener::isOpenable(c.url), c.openable) << c.url;
}

// A thread waits for the opener to end, so that it does not linger as a zombie. A process that
// may start no more threads (a container's process limit; here the opener is the second of two
// processes) still starts the opener and says it did.
TEST(UrlOpenerTest, AnOpenerStartsWhenNoThreadCanWaitForIt) {
    if (!testsupport::childrenMayStartThreads())
        GTEST_SKIP() << "ThreadSanitizer ends a child process that starts a thread";
    // The run is allowed two processes; the lambda reports through strings, so the test can check
    // both how the limited run ended and what spawn returned.
    const testsupport::LimitedRun run = testsupport::underProcessLimit(2, [] {
        return std::vector<std::string>{UrlOpener::spawn("true", {}) ? "started" : "not started"};
    });
    EXPECT_EQ(run.ending, "") << run.errors;
    EXPECT_EQ(run.answers, std::vector<std::string>{"started"});
}

TEST(MultitouchTest, UnknownInputModesAreIgnored) {
    Multitouch::set_inputMode(MultitouchInputMode::GESTURE);
    // An unknown mode name is dropped, so the GESTURE mode set just before survives.
    Multitouch::set_inputMode("telepathy");
    EXPECT_EQ(Multitouch::get_inputMode(), MultitouchInputMode::GESTURE);
    // The mode is static and shared, so it is set to TOUCH_POINT before the next test.
    Multitouch::set_inputMode(MultitouchInputMode::TOUCH_POINT);
}

// Letter and digit key codes follow the US key place (70 for F, 48 for 0), keypad keys get their
// own codes (96 for keypad 0) but the same character, Shift changes only the character, and keys
// that type nothing have character code 0.
TEST(SdlKeyMapTest, KeysGetTheClassicBrowserCodes) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
        int keyCode, charCode, location;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 27, 27, KeyLocation::STANDARD},
        {SDL_SCANCODE_F, SDLK_f, 0, 70, 'f', KeyLocation::STANDARD},
        {SDL_SCANCODE_F, SDLK_f, KMOD_LSHIFT, 70, 'F', KeyLocation::STANDARD},
        {SDL_SCANCODE_0, SDLK_0, 0, 48, '0', KeyLocation::STANDARD},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 0, 96, '0', KeyLocation::NUM_PAD},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, 107, '+', KeyLocation::NUM_PAD},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0, 109, '-', KeyLocation::NUM_PAD},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, 0, 189, '-', KeyLocation::STANDARD},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0, 187, '=', KeyLocation::STANDARD},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0, 192, '`', KeyLocation::STANDARD},
        {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 0, 220, '\\', KeyLocation::STANDARD},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 37, 0, KeyLocation::STANDARD},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 40, 0, KeyLocation::STANDARD},
        {SDL_SCANCODE_F1, SDLK_F1, 0, 112, 0, KeyLocation::STANDARD},
        {SDL_SCANCODE_F12, SDLK_F12, 0, 123, 0, KeyLocation::STANDARD},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0, 16, 0, KeyLocation::RIGHT},
        // A German keyboard: the key in the US "Y" place types "z".
        {SDL_SCANCODE_Y, SDLK_z, 0, 90, 'z', KeyLocation::STANDARD},
        // A Russian keyboard: no Latin letter, the US place decides.
        {SDL_SCANCODE_Q, 0x439, 0, 81, 0, KeyLocation::STANDARD},
    };
    for (const Case& c : cases) {
        // The fields are the scancode, the symbol, the modifiers and an unused zero.
        SDL_Keysym k{c.scancode, c.sym, c.mod, 0};
        EXPECT_EQ(SdlKeyMap::keyCode(k), c.keyCode) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(SdlKeyMap::charCode(k), c.charCode) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(SdlKeyMap::location(k), c.location) << SDL_GetScancodeName(c.scancode);
    }
}
