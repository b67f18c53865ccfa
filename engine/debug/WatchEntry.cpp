#include "engine/debug/WatchEntry.h"

#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Reflect.h"

namespace kestrel {

using platform::Dynamic;

WatchEntry::WatchEntry(Dynamic object, std::string field, std::string displayName,
                       bool isQuickWatch)
    : object(std::move(object)),
      field(std::move(field)),
      displayName(std::move(displayName)),
      isQuickWatch(isQuickWatch) {}

void WatchEntry::updateValue() {
    if (isQuickWatch) return;
    valueText = platform::Reflect::getProperty(object, field).toString();
}

void WatchEntry::registerClass() {
    using W = WatchEntry;
    platform::ClassInfo::define<W>("kestrel.system.debug.WatchEntry")
        .field("object", &W::object)
        .field("field", &W::field)
        .field("displayName", &W::displayName)
        .field("isQuickWatch", &W::isQuickWatch)
        .field("valueText", &W::valueText)
        .method("updateValue", &W::updateValue);
}

}  // namespace kestrel
