#pragma once

#include <string>

#include "platform/media/AudioDecoder.h"
#include "platform/runtime/Ref.h"

namespace platform {

// What a sound file's tags say about it. A field the file does not carry stays empty.
class ID3Info : public Object {
public:
    static void registerClass();

    // Fills the fields from decoder tags ("TITLE" -> songName, "ARTIST" -> artist, ...).
    static Ref<ID3Info> fromTags(const AudioDecoder::Tags& tags);

    std::string songName;
    std::string artist;
    std::string album;
    std::string comment;
    std::string genre;
    std::string track;
    std::string year;
};

}  // namespace platform
