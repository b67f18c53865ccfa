#pragma once

#include <string>
#include <vector>

#include "engine/debug/Window.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace platform {
class TextField;
}

namespace kestrel {

class LogStyle;

// The debugger's log window: the last MAX_LOG_LINES lines of the engine log as HTML, each one
// formatted in its style, scrolled so that the newest line shows.
class Log : public Window {
public:
    static constexpr int MAX_LOG_LINES = 200;
    static constexpr const char* LINE_BREAK = "<br>";

    Log();

    static void registerClass();

    platform::Ref<platform::TextField> _text;
    // The formatted lines shown, oldest first.
    std::vector<std::string> _lines;

    void updateSize() override;
    // Adds one line made of the items of `data` (an array; anything else counts as one item)
    // in the style; false when nothing was added (null data, or a fire-once repeat).
    virtual bool add(const platform::Dynamic& data, const platform::Ref<LogStyle>& style,
                     bool fireOnce = false);
    virtual void clear();
    void destroy() override;

    // The formatted line for the items in the style.
    static std::string formatLine(const std::vector<platform::Dynamic>& items,
                                  const LogStyle& style);
};

}  // namespace kestrel
