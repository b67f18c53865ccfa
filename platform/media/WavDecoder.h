#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioDecoder.h"

namespace platform {

class ByteWindow;

// RIFF/WAVE reader: integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits, plain
// or in the extensible layout, 1 to 64 channels, at the rates AudioDecoder allows. Samples are
// read from the source on demand; the LIST/INFO chunk supplies the tags. A RIFF or data size of
// 0xFFFFFFFF (a writer that could not go back to fill it in) means "to the end of the file".
class WavDecoder : public AudioDecoder {
public:
    // Null when the header is malformed or the sample format is not one of the above; then
    // `problem`, when given, says what is wrong. A file that ends before its header says it
    // does still opens, its damage() telling so, and gives the frames it holds.
    static std::unique_ptr<WavDecoder> open(std::unique_ptr<ByteSource> source,
                                            std::string* problem = nullptr);

    int sampleRate() const override { return _format.sampleRate; }
    std::int64_t frameCount() const override { return _frameCount; }
    int read(float* out, int frames) override;
    bool seek(std::int64_t frame) override;
    // Opens another source of the same file at the sound data this one found, without walking
    // its chunks again.
    Reopener reopener() const override;

private:
    enum class Encoding { Integer, Float };
    struct Format {
        Encoding encoding = Encoding::Integer;
        int channels = 0;
        int sampleRate = 0;
        int bytesPerSample = 0;
        int blockAlign = 0;
    };

    explicit WavDecoder(std::unique_ptr<ByteSource> source) : _source(std::move(source)) {}

    bool parseChunks();
    bool parseFormat(ByteWindow& window, std::int64_t offset, std::int64_t size);
    // Notes a size the file does not hold, the first one only.
    void noteShortfall(const std::string& what, std::int64_t claimed, std::int64_t held);
    bool refuse(std::string why);
    void parseInfoList(ByteWindow& window, std::int64_t offset, std::int64_t size);
    float sampleAt(const std::uint8_t* p) const;

    std::unique_ptr<ByteSource> _source;
    Format _format;
    bool _haveFormat = false;
    std::int64_t _dataOffset = -1;
    std::int64_t _dataSize = 0;
    std::int64_t _frameCount = 0;
    std::int64_t _frame = 0;
    std::vector<std::uint8_t> _scratch;
    std::string _refusal;  // why the file cannot be opened
};

}  // namespace platform
