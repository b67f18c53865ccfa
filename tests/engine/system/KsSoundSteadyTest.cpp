// Counts the heap allocations of the whole executable: kept to this one source file.
#include "bench/AllocationCounter.h"

#include <gtest/gtest.h>

#include "engine/core/KsObject.h"
#include "engine/system/KsSound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"
#include "SoundTestSupport.h"

namespace {

using platform::Ref;

using KsSoundSteady = soundtest::SoundFixture;

// Every frame hands each playing sound's transform to its channel; once the sounds play, that
// must not allocate, or a battle with many sounds churns the heap every frame.
TEST_F(KsSoundSteady, UpdatingPlayingSoundsAllocatesNothing) {
    auto listener = platform::create<kestrel::KsObject>(0, 0, 10, 10);
    std::vector<Ref<kestrel::KsSound>> sounds;
    for (int i = 0; i < 8; ++i) {
        auto s = newSound();
        s->loadEmbedded(soundtest::makeSound(2000), true);
        if (i % 2) s->proximity(40.0 * i, 0, listener, 300, true);
        s->play();
        sounds.push_back(s);
    }
    for (auto& s : sounds) s->update(1.0 / 60);  // warm

    const long before = benchalloc::allocations.load();
    for (int frame = 0; frame < 30; ++frame) {
        listener->x = frame * 5.0;
        for (auto& s : sounds) s->update(1.0 / 60);
    }
    EXPECT_EQ(benchalloc::allocations.load() - before, 0);

    // The values still reach the playback.
    Ref<kestrel::KsSound> near = sounds[1];
    EXPECT_DOUBLE_EQ(near->_channel->get_soundTransform()->get_pan(), near->get_pan());
    EXPECT_DOUBLE_EQ(near->_channel->get_soundTransform()->get_volume(),
                     near->_transform->get_volume());
}

// The channel keeps its own copy: a transform changed after it was handed over changes
// nothing until it is handed over again, and reading gives a copy.
TEST_F(KsSoundSteady, TheChannelCopiesTheTransformItIsGiven) {
    auto s = newSound();
    s->loadEmbedded(soundtest::makeSound(2000));
    s->play();
    Ref<platform::SoundChannel> channel = s->_channel;
    ASSERT_TRUE(channel);

    auto given = platform::make<platform::SoundTransform>(0.5, -0.25);
    channel->set_soundTransform(given);
    given->set_volume(0.9);
    Ref<platform::SoundTransform> read = channel->get_soundTransform();
    EXPECT_DOUBLE_EQ(read->get_volume(), 0.5);
    EXPECT_DOUBLE_EQ(read->get_pan(), -0.25);
    read->set_pan(1);
    EXPECT_DOUBLE_EQ(channel->get_soundTransform()->get_pan(), -0.25);
    EXPECT_NE(read, given);
}

}  // namespace
