#pragma once

#include "platform/runtime/Callback.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class LogStyle;

// The engine's log (KsG.log): writes lines in a log style to the debugger's log window and,
// for the styles that ask for it, beeps, opens the debugger overlay and calls the style's
// callback. Before the game object has built its overlay, lines go to the trace output.
class LogFrontEnd : public platform::Object {
public:
    // A trace function: the value traced and its source-position record (null when none; an
    // anonymous object with fileName, lineNumber and customParams when known).
    using TraceFunction =
        platform::Callback<void(const platform::Dynamic& data, const platform::Dynamic& position)>;

    LogFrontEnd();

    static void registerClass();

    // The runtime's own trace output ("?" and line 0 for a value without a position).
    static TraceFunction standardTrace();

    bool redirectTraces = false;
    TraceFunction _standardTraceFunction;

    virtual void add(const platform::Dynamic& data);
    virtual void warn(const platform::Dynamic& data);
    virtual void error(const platform::Dynamic& data);
    virtual void notice(const platform::Dynamic& data);
    virtual void advanced(const platform::Dynamic& data,
                          const platform::Ref<LogStyle>& style = nullptr, bool fireOnce = false);
    virtual void clear();
    virtual bool set_redirectTraces(bool value);
    virtual void processTraceData(const platform::Dynamic& data, const platform::Dynamic& position);

    bool get_redirectTraces() const { return redirectTraces; }

private:
    // Plays the style's error sound (its identifier plus ".ogg").
    static void playErrorSound(const std::string& soundId);
};

}  // namespace kestrel
