#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/frames/KsFramesCollection.h"
#include "platform/runtime/Dynamic.h"

namespace kestrel {

class KsGraphic;

// The frames of a graphic cut by an atlas description, and the readers of the five description
// formats (TexturePacker JSON array form and generic XML, Sparrow XML, LibGDX text, Sprite Sheet
// Packer text). A graphic has at most one atlas collection (its `atlasFrames`); every reader
// returns it when it exists and never reads a second description for that graphic.
//
// Each reader takes a source that KsG.bitmap.add accepts (a KsGraphic, a BitmapData or an asset
// identifier) and the description text or the identifier of a text asset holding it. A
// description that cannot be read (bad JSON or XML, missing members) leaves no collection
// behind: the partial one is detached from the graphic and destroyed, the error is traced, and
// the result is null. Regions outside the image are refused frame by frame.
class KsAtlasFrames : public KsFramesCollection {
public:
    explicit KsAtlasFrames(KsGraphic* parent);

    static void registerClass();

    static platform::Ref<KsAtlasFrames> fromTexturePackerJson(
        const platform::Dynamic& Source, const std::optional<std::string>& Description);
    static platform::Ref<KsAtlasFrames> fromLibGdx(const platform::Dynamic& Source,
                                                   const std::optional<std::string>& Description);
    // Reads "name: a, b": size[0] = a, size[1] = b (0 where no number stands). Returns size.
    static std::vector<int>& getDimensions(const std::string& line, std::vector<int>& size);
    static platform::Ref<KsAtlasFrames> fromSparrow(const platform::Dynamic& Source,
                                                    const std::optional<std::string>& Description);
    static platform::Ref<KsAtlasFrames> fromTexturePackerXml(
        const platform::Dynamic& Source, const std::optional<std::string>& Description);
    static platform::Ref<KsAtlasFrames> fromSpriteSheetPacker(
        const platform::Dynamic& Source, const std::optional<std::string>& Description);
    static platform::Ref<KsAtlasFrames> findFrame(const platform::Ref<KsGraphic>& graphic);
};

}  // namespace kestrel
