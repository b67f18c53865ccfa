#pragma once

#include <string>
#include <vector>

#include "engine/debug/Window.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class LogStyle;

// The debugger's log window: the last MAX_LOG_LINES lines, each one formatted in its style.
class Log : public Window {
public:
    static constexpr int MAX_LOG_LINES = 200;
    static constexpr const char* LINE_BREAK = "<br>";

    Log();

    static void registerClass();

    // The lines shown, oldest first, and the text that shows them.
    std::vector<std::string> _lines;
    std::string htmlText;

    // Formats one line from the items of `data` (an array; anything else counts as one item)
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
