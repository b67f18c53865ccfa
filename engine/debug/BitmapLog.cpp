#include "engine/debug/BitmapLog.h"

#include "platform/display/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

BitmapLog::BitmapLog() : Window("BitmapLog") {}

void BitmapLog::add(const Ref<platform::BitmapData>& data, const std::string& name) {
    if (!data) return;
    set_visible(true);
    _entries.push_back({data->clone(), name});
    refresh();
}

void BitmapLog::clear() {
    for (auto& entry : _entries) {
        if (entry.bitmap) entry.bitmap->dispose();
    }
    _entries.clear();
    refresh();
}

void BitmapLog::clearAt(int index) {
    if (_entries.empty()) return;
    std::size_t at = (index < 0 || static_cast<std::size_t>(index) >= _entries.size())
                         ? _entries.size() - 1
                         : static_cast<std::size_t>(index);
    if (_entries[at].bitmap) _entries[at].bitmap->dispose();
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
    refresh();
}

void BitmapLog::refresh() {}

void BitmapLog::destroy() {
    clear();
    Window::destroy();
}

void BitmapLog::registerClass() {
    using B = BitmapLog;
    platform::ClassInfo::define<B>("kestrel.system.debug.BitmapLog")
        .parent<Window>()
        .method("add", &B::add, {platform::Dynamic("")})
        .method("clear", &B::clear)
        .method("clearAt", &B::clearAt, {platform::Dynamic(-1)})
        .method("refresh", &B::refresh);
}

}  // namespace kestrel
