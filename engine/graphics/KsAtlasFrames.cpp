/*
 * Builds the atlas kind of frame collection: its constructor hands the parent graphic and the
 * ATLAS collection kind to KsFramesCollection. Each static factory takes a dynamic value plus an
 * optional string. getDimensions takes a string and a size vector, which it returns by reference.
 * registerClass registers nothing by name.
 */
#include "engine/graphics/KsAtlasFrames.h"

#include "engine/graphics/KsGraphic.h"
#include "platform/display/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

// The parent is kept as a raw pointer; if the graphic is destroyed first, its destructor clears
// that pointer.
KsAtlasFrames::KsAtlasFrames(KsGraphic* parent)
    : KsFramesCollection(parent, KsFrameCollectionType::ATLAS()) {}

void KsAtlasFrames::registerClass() {}

platform::Ref<KsAtlasFrames> KsAtlasFrames::fromTexturePackerJson(const platform::Dynamic&, const std::optional<std::string>&) { return nullptr; }
platform::Ref<KsAtlasFrames> KsAtlasFrames::fromLibGdx(const platform::Dynamic&, const std::optional<std::string>&) { return nullptr; }
std::vector<int>& KsAtlasFrames::getDimensions(const std::string&, std::vector<int>& size) { return size; }
platform::Ref<KsAtlasFrames> KsAtlasFrames::fromSparrow(const platform::Dynamic&, const std::optional<std::string>&) { return nullptr; }
platform::Ref<KsAtlasFrames> KsAtlasFrames::fromTexturePackerXml(const platform::Dynamic&, const std::optional<std::string>&) { return nullptr; }
platform::Ref<KsAtlasFrames> KsAtlasFrames::fromSpriteSheetPacker(const platform::Dynamic&, const std::optional<std::string>&) { return nullptr; }
platform::Ref<KsAtlasFrames> KsAtlasFrames::findFrame(const platform::Ref<KsGraphic>&) { return nullptr; }

}  // namespace kestrel
