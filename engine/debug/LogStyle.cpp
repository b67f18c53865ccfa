/*
 * Holds the five shared log styles, which stay null until initClass makes them. It also registers
 * the style class by name with each field, the five statics and a constructor whose defaults match
 * the header's.
 */
#include "engine/debug/LogStyle.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::make;
using platform::Ref;

namespace {
// Sound asset given to warnings and errors, named without extension.
constexpr const char* BEEP = "assets/sounds/beep";
}

Ref<LogStyle> LogStyle::NORMAL;
Ref<LogStyle> LogStyle::WARNING;
Ref<LogStyle> LogStyle::ERROR;
Ref<LogStyle> LogStyle::NOTICE;
Ref<LogStyle> LogStyle::CONSOLE;

void LogStyle::initClass() {
    // NORMAL takes every default: no prefix, white, size 12, plain, no sound.
    NORMAL = make<LogStyle>();
    // Warnings and errors are bold, beep and open the debugger overlay; NOTICE only sets bold and
    // keeps the default of no sound and no opening.
    WARNING = make<LogStyle>("[WARNING] ", "FFFF00", 12, true, false, false, BEEP, true);
    ERROR = make<LogStyle>("[ERROR] ", "FF0000", 12, true, false, false, BEEP, true);
    NOTICE = make<LogStyle>("[NOTICE] ", "008000", 12, true);
    // The prefix is the HTML reference of ">" and a blank; the colour is written in lower case.
    CONSOLE = make<LogStyle>("&#62; ", "0000ff", 12, true);
}

// The string and callback arguments are moved into the fields and nothing is checked, so a colour
// is kept exactly as given.
LogStyle::LogStyle(std::string prefix, std::string color, int size, bool bold, bool italic,
                   bool underlined, std::string errorSound, bool openConsole,
                   Callback callbackFunction)
    : prefix(std::move(prefix)),
      color(std::move(color)),
      size(size),
      bold(bold),
      italic(italic),
      underlined(underlined),
      errorSound(std::move(errorSound)),
      openConsole(openConsole),
      callbackFunction(std::move(callbackFunction)) {}

void LogStyle::registerClass() {
    using S = LogStyle;
    using platform::Dynamic;
    platform::ClassInfo::define<S>("kestrel.system.debug.LogStyle")
        .field("prefix", &S::prefix)
        .field("color", &S::color)
        .field("size", &S::size)
        .field("bold", &S::bold)
        .field("italic", &S::italic)
        .field("underlined", &S::underlined)
        .field("errorSound", &S::errorSound)
        .field("openConsole", &S::openConsole)
        .field("callbackFunction", &S::callbackFunction)
        .staticField("NORMAL", &S::NORMAL)
        .staticField("WARNING", &S::WARNING)
        .staticField("ERROR", &S::ERROR)
        .staticField("NOTICE", &S::NOTICE)
        .staticField("CONSOLE", &S::CONSOLE)
        .constructor<std::string, std::string, int, bool, bool, bool, std::string, bool, Callback>(
            {Dynamic(""), Dynamic("FFFFFF"), Dynamic(12), Dynamic(false), Dynamic(false),
             Dynamic(false), Dynamic(""), Dynamic(false), Dynamic()});
}

}  // namespace kestrel
