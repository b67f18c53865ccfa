#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/text/Font.h"
#include "platform/media/Sound.h"
#include "platform/runtime/ByteArray.h"
#include "platform/runtime/Callback.h"
#include "platform/system/AssetType.h"

namespace platform {

// A source of assets by name: the program's catalogue and any other library registered with
// the Assets registry derive from it and override what they can answer.
//
// The base answers nothing: every get gives null, `exists` is false and `list` is empty; the
// asynchronous loads call their handler at once with what the matching get gives.
class AssetLibrary : public Object {
public:
    // How a library tells the registry that something happened to it ("change" after its
    // assets were reloaded). The registry installs it when it takes the library in.
    using EventCallback = Callback<void(AssetLibrary* library, const std::string& type)>;

    template <typename T>
    using Handler = Callback<void(Ref<T>)>;
    using TextHandler = Callback<void(const std::optional<std::string>& text)>;
    using LibraryHandler = Callback<void(Ref<AssetLibrary>)>;

    EventCallback eventCallback;

    virtual bool exists(const std::string& id, OptionalAssetType type);
    virtual Ref<BitmapData> getBitmapData(const std::string& id);
    virtual Ref<ByteArray> getBytes(const std::string& id);
    virtual Ref<Font> getFont(const std::string& id);
    virtual Ref<Sprite> getMovieClip(const std::string& id);
    virtual Ref<Sound> getMusic(const std::string& id);
    // The file behind the id; no value when there is none.
    virtual std::optional<std::string> getPath(const std::string& id);
    virtual Ref<Sound> getSound(const std::string& id);
    // The asset's bytes read as UTF-8 text; no value when there are no bytes.
    virtual std::optional<std::string> getText(const std::string& id);
    virtual bool isLocal(const std::string& id, OptionalAssetType type);
    virtual std::vector<std::string> list(OptionalAssetType type);
    virtual void load(const LibraryHandler& handler);
    virtual void loadBitmapData(const std::string& id, const Handler<BitmapData>& handler);
    virtual void loadBytes(const std::string& id, const Handler<ByteArray>& handler);
    virtual void loadFont(const std::string& id, const Handler<Font>& handler);
    virtual void loadMusic(const std::string& id, const Handler<Sound>& handler);
    virtual void loadSound(const std::string& id, const Handler<Sound>& handler);
    virtual void loadMovieClip(const std::string& id, const Handler<Sprite>& handler);
    virtual void loadText(const std::string& id, const TextHandler& handler);

    // The platform's loaders for asset files, for libraries that keep assets as files. A
    // missing path or a file that cannot be read or decoded gives null; a sound that fails to
    // load is still returned, silent, with its loadError() set.
    static Ref<BitmapData> bitmapDataFromFile(const std::optional<std::string>& path);
    static Ref<ByteArray> bytesFromFile(const std::optional<std::string>& path);
    static Ref<Font> fontFromFile(const std::optional<std::string>& path);
    // `stream` keeps the file compressed and decodes it while it plays (music).
    static Ref<Sound> soundFromFile(const std::optional<std::string>& path, bool stream);

protected:
    // Tells the registry (when it listens) that `type` happened to this library.
    void notify(const std::string& type);

    // The whole buffer, from its start, as UTF-8 text; no value for a null buffer.
    static std::optional<std::string> bytesToText(const Ref<ByteArray>& bytes);
};

}  // namespace platform
