/*
 * Encodes an AudioClip into an in-memory Ogg Vorbis stream with libvorbis. The three header
 * packets are flushed onto their own pages first. The samples are then fed in blocks of up to
 * kBlock frames, and each finished Vorbis block becomes packets and Ogg pages appended to the
 * output until the end-of-stream page appears. All encoder state is cleared before returning.
 */
#include "tools/assetgen/OggFile.h"

#include <vorbis/vorbisenc.h>

#include <stdexcept>

namespace assetgen {

namespace {

constexpr int kSerial = 0x4B535452;
constexpr int kBlock = 1024;

void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> OggFile::encode(const AudioClip& clip, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    // This fails for channel counts or rates the VBR encoder cannot set up; only info exists yet,
    // so only it is cleared before throwing.
    if (vorbis_encode_init_vbr(&info, clip.channels(), clip.rate(), quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis: unsupported encoder settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    std::vector<std::uint8_t> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // The flush loop below forces the headers onto pages of their own, so audio starts on a fresh
    // page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    const std::size_t frames = clip.frames();
    std::size_t done = 0;
    bool finished = false;
    while (!finished) {
        const std::size_t count = std::min<std::size_t>(kBlock, frames - done);
        // Once every frame is in, writing 0 frames signals end of input, so the encoder emits its
        // last blocks and marks end of stream.
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            // Vorbis takes planar float buffers, one array per channel, so the interleaved clip is
            // split here.
            for (std::size_t f = 0; f < count; ++f)
                for (int c = 0; c < clip.channels(); ++c) buffer[c][f] = clip.sample(done + f, c);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    // Seeing the end-of-stream page ends the outer loop after this round.
                    if (ogg_page_eos(&page)) finished = true;
                }
            }
        }
        // If pageout held back the final partial page, flushing writes it out so the stream is
        // complete.
        if (count == 0 && !finished) {
            while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);
            finished = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace assetgen
