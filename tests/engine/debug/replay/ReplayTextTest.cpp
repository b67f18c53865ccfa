/*
 * Tests the text form of replays: a FrameRecord line is a frame number, then "k" with
 * comma-separated code:value key pairs, then "m" with four mouse numbers, and a KsReplay text is a
 * seed line followed by one record per line. Expected flattens a record into plain optional values
 * so a case is one line and compares in one call. The cases cover lenient parsing, round trips
 * through save and load, the loader dropping records that playback could not reach, capacity
 * growth, destroy, and reaching the class by its reflected name.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/debug/replay/CodeValuePair.h"
#include "engine/debug/replay/FrameRecord.h"
#include "engine/debug/replay/KsReplay.h"
#include "engine/debug/replay/MouseRecord.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Reflect.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::CodeValuePair;
using kestrel::FrameRecord;
using kestrel::KsReplay;
using kestrel::MouseRecord;
using platform::make;
using platform::Ref;

// A record as plain values, so cases can be written as one line and compared at once.
struct Expected {
    int frame;
    // No value means the record has no key list at all, which is kept apart from a present but
    // empty list.
    std::optional<std::vector<std::pair<int, int>>> keys;
    // No value means the record has no mouse part.
    std::optional<std::vector<int>> mouse;  // x, y, button, wheel
};

// Copies the key pairs in their stored order, so the order of a line's entries is checked too.
Expected valuesOf(const FrameRecord& record) {
    Expected values{record.frame, std::nullopt, std::nullopt};
    if (record.keys) {
        values.keys.emplace();
        for (const auto& pair : *record.keys) values.keys->emplace_back(pair->code, pair->value);
    }
    if (record.mouse) {
        const MouseRecord& m = *record.mouse;
        values.mouse = std::vector<int>{m.x, m.y, m.button, m.wheel};
    }
    return values;
}

// Checks each part on its own, so a failure names the part that differs.
void expectRecord(const FrameRecord& record, const Expected& expected) {
    const Expected actual = valuesOf(record);
    EXPECT_EQ(actual.frame, expected.frame);
    EXPECT_EQ(actual.keys, expected.keys);
    EXPECT_EQ(actual.mouse, expected.mouse);
}

using Keys = std::vector<std::pair<int, int>>;
using Mouse = std::vector<int>;

TEST(FrameRecordTest, FrameLinesReadIntoTheirRecords) {
    struct Case {
        const char* line;
        Expected expected;
    };
    // A colon with nothing on either side reads as the pair 0,0, while an entry with no colon or
    // with two colons is dropped; when no entry survives there is no key list.
    const Case cases[] = {
        {"12k65:2m100,40,1,0", {12, Keys{{65, 2}}, Mouse{100, 40, 1, 0}}},
        {"13k65:1m", {13, Keys{{65, 1}}, std::nullopt}},
        {"13k65:1,66:2,9:-1m", {13, Keys{{65, 1}, {66, 2}, {9, -1}}, std::nullopt}},
        {"12km", {12, std::nullopt, std::nullopt}},
        // An entry must be exactly one code:value pair; the others are skipped.
        {"12k65m", {12, std::nullopt, std::nullopt}},
        {"3k1:2:3,65:2,,7m", {3, Keys{{65, 2}}, std::nullopt}},
        {"3k:m", {3, Keys{{0, 0}}, std::nullopt}},
        // Fewer than four mouse numbers: no mouse; more than four: the first four.
        {"4km1,2,3", {4, std::nullopt, std::nullopt}},
        {"4km1,2,3,4,5", {4, std::nullopt, Mouse{1, 2, 3, 4}}},
        {"4km-5,-6,-1,-3", {4, std::nullopt, Mouse{-5, -6, -1, -3}}},
        // Numbers that do not parse read as 0; the integer at the start of a piece counts.
        {"xk65:ym1,a,2b,0x10", {0, Keys{{65, 0}}, Mouse{1, 0, 2, 16}}},
        {" 7 k", {7, std::nullopt, std::nullopt}},
        // Without "k" only the frame number; without "m" no mouse; a second "m" ends the mouse.
        {"42", {42, std::nullopt, std::nullopt}},
        {"5k65:2", {5, Keys{{65, 2}}, std::nullopt}},
        {"5km1,2,3,4m9", {5, std::nullopt, Mouse{1, 2, 3, 4}}},
        {"5k65:2k66:2m", {5, Keys{{65, 2}}, std::nullopt}},
        {"", {0, std::nullopt, std::nullopt}},
    };
    // The piece 0x10 reads as 16, so a hex prefix is accepted, while 2b reads as 2 and a or y read
    // as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto record = make<FrameRecord>();
        // load returns the record itself, which lets calls chain as in the tests below.
        EXPECT_EQ(record->load(c.line), record);
        expectRecord(*record, c.expected);
    }
}

// Loading a bare frame number clears the key list and mouse part left over from the earlier line.
TEST(FrameRecordTest, LoadingReplacesWhatTheRecordHeld) {
    auto record = make<FrameRecord>()->load("9k65:2m1,2,0,0");
    record->load("10");
    expectRecord(*record, {10, std::nullopt, std::nullopt});
}

TEST(FrameRecordTest, SavedLinesReadBackToTheSameRecord) {
    const std::vector<Ref<CodeValuePair>> twoKeys = {make<CodeValuePair>(65, 2),
                                                     make<CodeValuePair>(32, 1)};
    struct Case {
        Ref<FrameRecord> record;
        const char* line;
    };
    // The frame given as 13.9 is saved as 13, and a record made with an empty key list saves
    // exactly like one made with no key list.
    const Case cases[] = {
        {make<FrameRecord>()->create(12, FrameRecord::Keys{make<CodeValuePair>(65, 2)},
                                     make<MouseRecord>(100, 40, 1, 0)),
         "12k65:2m100,40,1,0"},
        {make<FrameRecord>()->create(13.9, FrameRecord::Keys{make<CodeValuePair>(65, 1)}),
         "13k65:1m"},
        {make<FrameRecord>()->create(0, twoKeys, make<MouseRecord>(-1, 0, -1, -120)),
         "0k65:2,32:1m-1,0,-1,-120"},
        {make<FrameRecord>()->create(7, FrameRecord::Keys{}), "7km"},
        {make<FrameRecord>()->create(7), "7km"},
    };
    for (const Case& c : cases) {
        const std::string line = c.record->save();
        EXPECT_EQ(line, c.line);
        // Loading the saved line and saving again must give the same line back.
        EXPECT_EQ(make<FrameRecord>()->load(line)->save(), line);
    }
}

// The example replay: seed 7, frame 12 with key 65 just pressed and the mouse at (100, 40)
// with the button held, frame 13 with key 65 held.
const char* const EXAMPLE = "7\n12k65:2m100,40,1,0\n13k65:1m\n";

// The records are pushed straight into _frames, with frameCount set by hand to match.
TEST(KsReplayTextTest, TheExampleSavesToItsTextAndReadsBack) {
    KsReplay replay;
    replay.create(7);
    replay._frames->push_back(make<FrameRecord>()->create(
        12, FrameRecord::Keys{make<CodeValuePair>(65, 2)}, make<MouseRecord>(100, 40, 1, 0)));
    replay._frames->push_back(
        make<FrameRecord>()->create(13, FrameRecord::Keys{make<CodeValuePair>(65, 1)}));
    replay.frameCount = 2;
    EXPECT_EQ(replay.save(), std::optional<std::string>(EXAMPLE));

    KsReplay loaded;
    // The frame is set to 5 first, so the check below shows load putting it back to 0.
    loaded.frame = 5;
    loaded.load(EXAMPLE);
    EXPECT_EQ(loaded.seed, 7);
    ASSERT_EQ(loaded.frameCount, 2);
    expectRecord(*(*loaded._frames)[0], {12, Keys{{65, 2}}, Mouse{100, 40, 1, 0}});
    expectRecord(*(*loaded._frames)[1], {13, Keys{{65, 1}}, std::nullopt});
    EXPECT_EQ(loaded.frame, 0) << "load rewinds";
    EXPECT_EQ(loaded.save(), replay.save());
}

TEST(KsReplayTextTest, ReadingKeepsOnlyWhatPlaybackCanReach) {
    struct Case {
        const char* text;
        int seed;
        std::vector<int> frames;
    };
    const Case cases[] = {
        // Lines of three characters or fewer are skipped, line ends or not.
        {"3\n5km\n\n12km\n", 3, {12}},
        {"3\r\n12km\r\n", 3, {12}},
        {"seed\n10km\n", 0, {10}},
        {"-4", -4, {}},
        {"", 0, {}},
        // Frame numbers must climb: a repeated, smaller or negative number is dropped.
        {"1\n5k65:2m\n3k65:2m\n5k65:1m\n-1km1,2,0,0\n8k65:1m\n", 1, {5, 8}},
        {"1\n-3k65:2m\n0k65:2m\n", 1, {0}},
        {"1\nabckm\n0k65:2m\n", 1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KsReplay replay;
        replay.load(c.text);
        EXPECT_EQ(replay.seed, c.seed);
        std::vector<int> frames;
        // Frame numbers are gathered in stored order, so order is checked as well as content.
        for (const auto& record : *replay._frames) frames.push_back(record->frame);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(replay.frameCount, static_cast<int>(c.frames.size()));
        // A replay without records has no text, not a text with the seed alone.
        EXPECT_EQ(replay.save().has_value(), !c.frames.empty());
    }
}

// 250 records grow the capacity to 400, while the list itself holds only the 250 records.
TEST(KsReplayTextTest, CapacityDoublesAsRecordsArrive) {
    std::string text = "1\n";
    for (int frame = 0; frame < 250; ++frame) text += std::to_string(frame) + "km1,1,0,0\n";
    KsReplay replay;
    replay.load(text);
    EXPECT_EQ(replay.frameCount, 250);
    EXPECT_EQ(replay._capacity, 400);
    EXPECT_EQ(replay._frames->size(), 250u) << "the list holds the records only";

    // init empties the replay and puts the capacity back to INITIAL_CAPACITY, after which there is
    // no text to save.
    replay.init();
    EXPECT_EQ(replay._capacity, KsReplay::INITIAL_CAPACITY);
    EXPECT_EQ(replay.frameCount, 0);
    EXPECT_FALSE(replay.save());
}

// destroy drops the list and empties each record's keys and mouse, yet leaves frameCount at 2;
// with no list, save gives no value.
TEST(KsReplayTextTest, DestroyClearsTheRecordsAndLeavesASafeReplay) {
    KsReplay replay;
    replay.load(EXAMPLE);
    Ref<FrameRecord> first = (*replay._frames)[0];
    replay.destroy();
    EXPECT_FALSE(replay._frames);
    EXPECT_EQ(replay.frameCount, 2) << "the count is kept";
    EXPECT_FALSE(first->keys);
    EXPECT_FALSE(first->mouse);
    EXPECT_FALSE(replay.save());
    // A second destroy runs with the list already gone.
    replay.destroy();

    // create after destroy gives a new, empty list with the new seed and a count of 0.
    replay.create(99);
    EXPECT_EQ(replay.seed, 99);
    EXPECT_EQ(replay.frameCount, 0);
    EXPECT_TRUE(replay._frames && replay._frames->empty());
}

// Scripts and the console reach the replay by its dotted name.
TEST(KsReplayTextTest, ReachableByName) {
    // The engine is booted before the class is looked up by name.
    testsupport::bootEngineForTests();
    const platform::ClassInfo* cls = platform::ClassInfo::resolve("kestrel.system.replay.KsReplay");
    ASSERT_TRUE(cls);
    platform::Dynamic replay(cls->createInstance({}));
    // Calls go through Dynamic values: the text is passed as a Dynamic string, frameCount is read
    // back with toInt and save's result is read with toString.
    platform::Reflect::callMethod(replay, "load", {platform::Dynamic(std::string(EXAMPLE))});
    EXPECT_EQ(platform::Reflect::field(replay, "frameCount").toInt(), 2);
    EXPECT_EQ(platform::Reflect::callMethod(replay, "save", {}).toString(), EXAMPLE);
}

}  // namespace
