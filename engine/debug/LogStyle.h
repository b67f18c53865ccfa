#pragma once

#include <string>

#include "platform/runtime/Callback.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// How a log line looks (prefix, colour, size, emphasis) and what happens once it was added:
// an error sound (an asset identifier without extension; empty for none), opening the debugger
// overlay, a callback.
class LogStyle : public platform::Object {
public:
    using Callback = platform::Callback<void()>;

    explicit LogStyle(std::string prefix = "", std::string color = "FFFFFF", int size = 12,
                      bool bold = false, bool italic = false, bool underlined = false,
                      std::string errorSound = "", bool openConsole = false,
                      Callback callbackFunction = nullptr);

    static void registerClass();
    // Makes the five styles below; run by the engine's boot (initEngineStatics).
    static void initClass();

    static platform::Ref<LogStyle> NORMAL;
    static platform::Ref<LogStyle> WARNING;
    static platform::Ref<LogStyle> ERROR;
    static platform::Ref<LogStyle> NOTICE;
    static platform::Ref<LogStyle> CONSOLE;

    std::string prefix;
    std::string color;
    int size = 12;
    bool bold = false;
    bool italic = false;
    bool underlined = false;
    std::string errorSound;
    bool openConsole = false;
    Callback callbackFunction;
};

}  // namespace kestrel
