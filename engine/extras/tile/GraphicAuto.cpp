/*
 * Two bitmap classes build a bitmap from their constructor arguments, then load the embedded image
 * named by their `resourceName` over it when that resource exists. Both are registered through one
 * template that gives each a static `resourceName` property and a four-argument constructor with
 * defaults 0, 0, true and -1.
 */
#include "engine/extras/tile/GraphicAuto.h"

#include "platform/runtime/ByteArray.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/system/EmbeddedResources.h"

namespace kestrel {

namespace {

// The embedded image decides the final size; without it the bitmap keeps the given one.
void loadEmbedded(platform::BitmapData& bitmap, const char* resourceName) {
    if (const platform::Ref<platform::ByteArray> bytes =
            platform::EmbeddedResources::lookup(resourceName))
        bitmap.loadFromBytes(*bytes);
}

// Shared by both sheet classes, so their runtime definitions differ only in class name and
// resource.
template <typename Sheet>
void defineSheet(const char* name) {
    platform::ClassInfo::define<Sheet>(name)
        .staticProperty(
            "resourceName", +[]() { return std::string(Sheet::resourceName); })
        .template constructor<int, int, bool, int>({platform::Dynamic(0), platform::Dynamic(0),
                                                    platform::Dynamic(true),
                                                    platform::Dynamic(-1)});
}

}  // namespace

// The base builds the bitmap from the arguments first; when the resource is found, the load may
// then replace both its size and its pixels.
GraphicAuto::GraphicAuto(int width, int height, bool transparent, int fillColor)
    : platform::BitmapData(width, height, transparent, fillColor) {
    loadEmbedded(*this, resourceName);
}

GraphicAutoAlt::GraphicAutoAlt(int width, int height, bool transparent, int fillColor)
    : platform::BitmapData(width, height, transparent, fillColor) {
    loadEmbedded(*this, resourceName);
}

void GraphicAuto::registerClass() { defineSheet<GraphicAuto>("kestrel.tile.GraphicAuto"); }

void GraphicAutoAlt::registerClass() { defineSheet<GraphicAutoAlt>("kestrel.tile.GraphicAutoAlt"); }

}  // namespace kestrel
