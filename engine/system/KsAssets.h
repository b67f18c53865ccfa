#pragma once

#include <string>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
class ClassInfo;
class Graphics;
class Sound;
}  // namespace platform

namespace kestrel {

class KsAtlasFrames;

// The engine's own fonts and logo, and the conversions of image values (a bitmap, an image
// class or an asset identifier) into bitmaps and cache keys.
class KsAssets : public platform::Object {
public:
    KsAssets() = delete;

    static void registerClass();

    static inline std::string FONT_DEFAULT = "Nokia Cellphone FC Small";
    static inline std::string FONT_DEBUGGER = "Arial";

    // Registers the default, then the debugger font, from the program's embedded data.
    static void init();
    static void drawLogo(platform::Graphics& graphics);
    // The registry's bitmap for the identifier, outside its cache.
    static platform::Ref<platform::BitmapData> getBitmapData(const std::string& id);
    static platform::Ref<platform::BitmapData> getBitmapFromClass(
        const platform::ClassInfo* source);
    static platform::Ref<platform::BitmapData> resolveBitmapData(const platform::Dynamic& graphic);
    // Null (empty Dynamic) when no key applies.
    static platform::Dynamic resolveKey(const platform::Dynamic& graphic,
                                        const platform::Dynamic& key = nullptr);
    // The sound of the identifier plus ".ogg".
    static platform::Ref<platform::Sound> getSound(const std::string& id);
    // The eleven frames of the built-in virtual-pad sheet.
    static platform::Ref<KsAtlasFrames> getVirtualInputFrames();
};

}  // namespace kestrel
