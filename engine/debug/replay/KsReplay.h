#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/debug/replay/FrameRecord.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// The input of one play, frame by frame, with the random seed it started from, so that the
// play can be repeated.
//
// A recorder calls create(seed) and then recordFrame() once per game step; frames in which
// neither the keyboard nor the mouse did anything store no record. A player calls load(text)
// and then playNextFrame() once per game step until `finished`. The replay text is the seed on
// the first line, then one frame line per record (FrameRecord), every line ending in "\n".
class KsReplay : public platform::Object {
public:
    using Frames = std::vector<platform::Ref<FrameRecord>>;

    static constexpr int INITIAL_CAPACITY = 100;

    KsReplay() = default;

    static void registerClass();

    int seed = 0;
    // The frame counter of recording or playback.
    int frame = 0;
    int frameCount = 0;
    // Set when playback has used the last record.
    bool finished = false;
    // The records in ascending frame order; null until init and after destroy.
    std::optional<Frames> _frames;
    // Doubles whenever frameCount reaches it.
    int _capacity = INITIAL_CAPACITY;
    // The index of the next record to play.
    int _marker = 0;

    // Destroys every record and drops the list (frameCount keeps its value).
    virtual void destroy();
    // Starts a new, empty recording from this seed.
    virtual void create(int newSeed);
    // Replaces the content with the records of a replay text and rewinds. Reading never fails;
    // records that do not come after the one before (a repeated, smaller or negative frame
    // number) are dropped, since playback could never reach them.
    virtual void load(std::string_view text);
    // The replay text; null when no record is stored.
    virtual std::optional<std::string> save() const;
    // Records the keyboard and the mouse of this game step.
    virtual void recordFrame();
    // Resets every input, then applies the record of this game step when there is one.
    virtual void playNextFrame();
    // Playback starts again from frame 0.
    virtual void rewind();
    // An empty list of records at the initial capacity.
    virtual void init();

private:
    void store(const platform::Ref<FrameRecord>& record);
};

}  // namespace kestrel
