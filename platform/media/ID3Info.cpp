#include "platform/media/ID3Info.h"

namespace platform {

Ref<ID3Info> ID3Info::fromTags(const AudioDecoder::Tags& tags) {
    auto info = make<ID3Info>();
    const struct { const char* tag; std::string ID3Info::*field; } fields[] = {
        {"TITLE", &ID3Info::songName}, {"ARTIST", &ID3Info::artist},     {"ALBUM", &ID3Info::album},
        {"COMMENT", &ID3Info::comment}, {"DESCRIPTION", &ID3Info::comment}, {"GENRE", &ID3Info::genre},
        {"TRACKNUMBER", &ID3Info::track}, {"DATE", &ID3Info::year},     {"YEAR", &ID3Info::year},
    };
    // The first value of a tag wins; files may repeat tags (several artists, say).
    for (const auto& [key, value] : tags)
        for (const auto& f : fields)
            if (key == f.tag && (info.get()->*f.field).empty()) info.get()->*f.field = value;
    return info;
}

}  // namespace platform
