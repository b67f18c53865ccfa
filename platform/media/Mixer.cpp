#include "platform/media/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/SoftLimiter.h"

namespace platform {

Mixer& Mixer::instance() {
    // Never destroyed: the audio thread may still call in while static objects are torn down,
    // and pending handlers hold objects whose own statics may already be gone.
    static Mixer* mixer = new Mixer();
    return *mixer;
}

std::shared_ptr<Voice> Mixer::start(std::unique_ptr<AudioSource> source, std::int64_t startFrame,
                                    int loops, double volume, double pan,
                                    std::function<void()> onComplete) {
    auto voice = std::make_shared<Voice>(_nextId++, std::move(source), startFrame, loops);
    voice->setTransform(volume, pan);
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (static_cast<int>(_voices.size()) >= MAX_VOICES) return nullptr;
        _voices.push_back(voice);
    }
    if (onComplete) _handlers.emplace(voice->id(), std::move(onComplete));
    return voice;
}

void Mixer::stop(const std::shared_ptr<Voice>& voice) {
    if (!voice) return;
    {
        std::lock_guard<std::mutex> guard(_lock);
        voice->finish();
        _voices.erase(std::remove(_voices.begin(), _voices.end(), voice), _voices.end());
    }
    _handlers.erase(voice->id());
}

void Mixer::setTransform(const std::shared_ptr<Voice>& voice, double volume, double pan) {
    if (!voice) return;
    std::lock_guard<std::mutex> guard(_lock);
    voice->setTransform(volume, pan);
}

Mixer::VoiceStatus Mixer::status(const std::shared_ptr<Voice>& voice) const {
    if (!voice) return {};
    std::lock_guard<std::mutex> guard(_lock);
    return {voice->frame(), voice->peakLeft(), voice->peakRight(), voice->finished()};
}

int Mixer::voiceCount() const {
    std::lock_guard<std::mutex> guard(_lock);
    return static_cast<int>(_voices.size());
}

void Mixer::mix(float* out, int frames) {
    std::lock_guard<std::mutex> guard(_lock);
    for (auto& voice : _voices) voice->resetPeaks();
    for (int done = 0; done < frames;) {
        int block = std::min(BLOCK_FRAMES, frames - done);
        mixBlock(out + CHANNELS * done, block);
        done += block;
    }
}

void Mixer::mixBlock(float* out, int frames) {
    std::fill(out, out + CHANNELS * frames, 0.0f);
    for (auto& voice : _voices) voice->render(out, frames, _scratch);
    for (auto& voice : _voices) {
        if (!voice->finished()) continue;
        voice->finish();
        _ended.push_back(voice->id());
    }
    std::erase_if(_voices, [](const std::shared_ptr<Voice>& v) { return v->finished(); });
    SoftLimiter::apply(out, CHANNELS * frames);
}

void Mixer::audioCallback(void*, unsigned char* stream, int length) {
    int frames = length / static_cast<int>(CHANNELS * sizeof(float));
    instance().mix(reinterpret_cast<float*>(stream), frames);
}

void Mixer::advance(double ms) {
    if (!(ms > 0)) return;
    _pendingFrames += ms * SAMPLE_RATE / 1000.0;
    // The tolerance keeps sums such as 61 x (1000 / 61) ms from falling a hair short of a frame.
    auto frames = static_cast<std::int64_t>(std::floor(_pendingFrames + 1e-6));
    _pendingFrames = std::max(0.0, _pendingFrames - static_cast<double>(frames));
    _discard.resize(CHANNELS * BLOCK_FRAMES);
    // In blocks, so a long pause in the driven clock does not mix one huge buffer.
    while (frames > 0) {
        int block = static_cast<int>(std::min<std::int64_t>(frames, BLOCK_FRAMES));
        mix(_discard.data(), block);
        frames -= block;
    }
}

void Mixer::dispatchCompletions() {
    std::vector<std::uint64_t> ended;
    {
        std::lock_guard<std::mutex> guard(_lock);
        ended.swap(_ended);
    }
    // Handlers may start and stop voices and post tasks; each list is taken before it runs.
    for (std::uint64_t id : ended) {
        auto found = _handlers.find(id);
        if (found == _handlers.end()) continue;
        std::function<void()> handler = std::move(found->second);
        _handlers.erase(found);
        handler();
    }
    std::vector<std::function<void()>> posted;
    posted.swap(_posted);
    for (auto& task : posted) task();
}

void Mixer::post(std::function<void()> task) {
    if (task) _posted.push_back(std::move(task));
}

void Mixer::reset() {
    std::vector<std::shared_ptr<Voice>> voices;
    {
        std::lock_guard<std::mutex> guard(_lock);
        voices.swap(_voices);
        for (auto& voice : voices) voice->finish();
        _ended.clear();
    }
    // Handlers and tasks may own objects whose release reaches back into the mixer.
    auto handlers = std::move(_handlers);
    auto posted = std::move(_posted);
    _handlers.clear();
    _posted.clear();
    _pendingFrames = 0;
}

}  // namespace platform
