#pragma once

#include <string>
#include <vector>

#include "engine/debug/Window.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
}

namespace kestrel {

// The bitmap-log window: a list of named bitmap copies.
class BitmapLog : public Window {
public:
    struct Entry {
        platform::Ref<platform::BitmapData> bitmap;
        std::string name;
    };

    BitmapLog();

    static void registerClass();

    std::vector<Entry> _entries;

    // Appends a copy of the bitmap (null: ignored) and shows the window.
    virtual void add(const platform::Ref<platform::BitmapData>& data,
                     const std::string& name = std::string());
    virtual void clear();
    // Disposes the entry's bitmap and cuts it out; -1 or an index outside: the last entry.
    virtual void clearAt(int index = -1);
    virtual void refresh();
    void destroy() override;
};

}  // namespace kestrel
