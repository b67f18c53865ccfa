#pragma once

#include <string>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// One line of the watch window: a field of an object (or class) read by name, or a quick-watch
// value set from code.
class WatchEntry : public platform::Object {
public:
    WatchEntry(platform::Dynamic object, std::string field, std::string displayName,
               bool isQuickWatch = false);

    static void registerClass();

    platform::Dynamic object;
    std::string field;
    std::string displayName;
    bool isQuickWatch = false;
    // The value's text as last shown.
    std::string valueText;

    // Reads the field again and refreshes the text (quick watches keep theirs).
    virtual void updateValue();
};

}  // namespace kestrel
