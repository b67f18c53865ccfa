/*
 * Turns a decoder's tag list into an ID3Info object and registers that class's seven string fields
 * by name for the runtime's class lookup.
 */
#include "platform/media/ID3Info.h"

#include "platform/runtime/ClassBuilder.h"

namespace platform {

Ref<ID3Info> ID3Info::fromTags(const AudioDecoder::Tags& tags) {
    auto info = make<ID3Info>();
    // Each table row maps a tag key to the member it fills. Two keys feed comment and two feed
    // year, so the first of those met in the tag list wins: DATE=2001 then YEAR=1999 leaves year
    // "2001". Keys match exactly, and keys not in the table are ignored.
    const struct {
        const char* tag;
        std::string ID3Info::*field;
    } fields[] = {
        {"TITLE", &ID3Info::songName},      {"ARTIST", &ID3Info::artist},
        {"ALBUM", &ID3Info::album},         {"COMMENT", &ID3Info::comment},
        {"DESCRIPTION", &ID3Info::comment}, {"GENRE", &ID3Info::genre},
        {"TRACKNUMBER", &ID3Info::track},   {"DATE", &ID3Info::year},
        {"YEAR", &ID3Info::year},
    };
    // The first value of a tag wins; files may repeat tags (several artists, say).
    for (const auto& [key, value] : tags)
        for (const auto& f : fields)
            if (key == f.tag && (info.get()->*f.field).empty()) info.get()->*f.field = value;
    return info;
}

void ID3Info::registerClass() {
    // The registered field names are the ones script code reads, which differ from the tag keys.
    ClassInfo::define<ID3Info>("platform.media.ID3Info")
        .field("songName", &ID3Info::songName)
        .field("artist", &ID3Info::artist)
        .field("album", &ID3Info::album)
        .field("comment", &ID3Info::comment)
        .field("genre", &ID3Info::genre)
        .field("track", &ID3Info::track)
        .field("year", &ID3Info::year);
}

}  // namespace platform
