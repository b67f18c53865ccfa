#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/Application.h"
#include "platform/backend/Clock.h"
#include "platform/backend/Cursor.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/Timer.h"
#include "platform/backend/UrlOpener.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/FocusEvent.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/list/Shape.h"
#include "platform/display/list/StageScaleMode.h"
#include "platform/runtime/ByteArray.h"
#include "support/PipeReader.h"
#include "support/TemporaryFolder.h"

using namespace platform;

namespace {

WindowConfig smallWindow(double fps = 61) { return WindowConfig{32, 24, fps, 0x0000FF, 0, "t"}; }

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// In a child process: saves the frame with files limited to `bytes`, gives the reason of a
// failure (a short one: the limit applies to the standard error file too) and exits with 3 (0
// when it was written).
[[noreturn]] void saveUnderSizeLimit(const HeadlessBackend& backend, const std::string& path,
                                     rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string whyNot;
    const bool written = backend.saveFrame(path, &whyNot);
    std::fprintf(stderr, "%s\n", whyNot.c_str());
    std::_Exit(written ? 0 : 3);
}

// Pixels of no pattern (seeded), which PNG cannot make much smaller.
Ref<BitmapData> noise(int width, int height) {
    auto bitmap = make<BitmapData>(width, height, false, 0);
    std::minstd_rand random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->setPixel32(x, y, static_cast<int>(0xFF000000u | (random() & 0xFFFFFFu)));
    return bitmap;
}

Ref<Shape> square(double x, double y, double size, int rgb) {
    auto s = make<Shape>();
    s->get_graphics()->beginFill(rgb);
    s->get_graphics()->drawRect(x, y, size, size);
    s->get_graphics()->endFill();
    return s;
}

}  // namespace

class HeadlessBackendTest : public ::testing::Test {
protected:
    HeadlessBackend backend;
    std::vector<std::string> log;

    void SetUp() override { ASSERT_TRUE(backend.open(smallWindow())); }
    void TearDown() override { Timer::stopAll(); }
    Stage& stage() { return *backend.stage(); }
};

TEST_F(HeadlessBackendTest, DrawsASceneAndSavesItAsPng) {
    stage().addChild(square(4, 4, 8, 0xFF0000));
    backend.step();
    const testsupport::TemporaryFolder folder("headless-scene");  // copies may run side by side
    const std::string path = (folder.path() / "scene.png").string();
    ASSERT_TRUE(backend.saveFrame(path));
    Ref<BitmapData> back = BitmapData::fromFile(path);
    std::remove(path.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get_width(), 32);
    EXPECT_EQ(back->getPixel32(8, 8), static_cast<int>(0xFFFF0000));
    EXPECT_EQ(back->getPixel32(20, 20), static_cast<int>(0xFF0000FF));  // stage colour
}

// The screenshot is written beside the old one and renamed over it, so a write that fails part
// way (a full disk, here a file size limit in a child process) leaves the earlier picture whole.
TEST_F(HeadlessBackendTest, AFailedWriteKeepsTheEarlierScreenshotWhole) {
    namespace fs = std::filesystem;
    // Under the working directory (the build tree), not the shared temporary folder: a suite run
    // from another checkout at the same time never meets it, and the death test's child, which
    // runs this test again from its start in the same directory, writes to the same file.
    const fs::path folder = fs::current_path() / "headless_full_disk";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "shot.png").string();
    stage().addChild(square(4, 4, 8, 0xFF0000));
    backend.step();
    ASSERT_TRUE(backend.saveFrame(path));
    const std::string good = readWholeFile(path);
    ASSERT_GT(good.size(), 64u);

    stage().addChild(square(12, 8, 8, 0x00FF00));
    backend.step();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(saveUnderSizeLimit(backend, path, 64), ::testing::ExitedWithCode(3),
                "^file too large\n");

    EXPECT_EQ(readWholeFile(path), good);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"shot.png"}) << "the partial file is gone";
    fs::remove_all(folder);
}

// The screenshot goes where the path points: through a link to the file it names (the link
// stays), into a pipe as it is, at the reader's pace however large the picture, and a pipe
// nobody reads is refused with the reason, a phrase to follow the file's name.
TEST_F(HeadlessBackendTest, TheScreenshotIsWrittenThroughALinkAndIntoAPipe) {
    namespace fs = std::filesystem;
    const testsupport::TemporaryFolder folder("headless-outputs");
    const fs::path linked = folder.path() / "pictures" / "last.png";
    fs::create_directories(linked.parent_path());
    fs::create_symlink("pictures/last.png", folder.path() / "link.png");
    stage().addChild(square(4, 4, 8, 0xFF0000));
    backend.step();

    ASSERT_TRUE(backend.saveFrame((folder.path() / "link.png").string()));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.path() / "link.png")));
    Ref<BitmapData> back = BitmapData::fromFile(linked.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPixel32(8, 8), static_cast<int>(0xFFFF0000));

    const fs::path pipe = folder.path() / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string whyNot;
    EXPECT_FALSE(backend.saveFrame(pipe.string(), &whyNot));
    EXPECT_EQ(whyNot, "no program is reading the pipe");

    // A picture larger than the pipe holds, read alongside the write, which waits for the reader.
    backend.resizeWindow(256, 256);
    stage().addChild(make<Bitmap>(noise(256, 256)));
    backend.step();
    const Ref<ByteArray> png = backend.frame()->encode(backend.frame()->get_rect());
    const std::string expected(reinterpret_cast<const char*>(png->data()),
                               static_cast<std::size_t>(png->get_length()));
    ASSERT_GT(expected.size(), std::size_t{1} << 17);
    testsupport::PipeReader reader(pipe);
    std::string received;
    bool written = false;
    {
        // Joined however the write ends: the reader gives up when no data comes.
        const std::jthread reading([&] { received = reader.take(expected.size()); });
        written = backend.saveFrame(pipe.string(), &whyNot);
    }
    EXPECT_TRUE(written) << whyNot;
    EXPECT_TRUE(received == expected) << received.size() << " of " << expected.size() << " bytes";
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
}

TEST_F(HeadlessBackendTest, TheClockMovesOneStageFramePerStep) {
    EXPECT_EQ(getTimer(), 0);
    backend.step();
    EXPECT_EQ(getTimer(), 16);  // 1000 / 61 = 16.39
    for (int i = 0; i < 60; ++i) backend.step();
    EXPECT_EQ(getTimer(), 1000);
    stage().set_frameRate(10);
    backend.step();
    EXPECT_EQ(getTimer(), 1100);
}

TEST_F(HeadlessBackendTest, FirstFrameRaisesOneFocusInBeforeEnterFrame) {
    stage().addEventListener(FocusEvent::FOCUS_IN, [&](Event*) { log.push_back("focusIn"); });
    stage().addEventListener(FocusEvent::FOCUS_OUT, [&](Event*) { log.push_back("focusOut"); });
    stage().addEventListener(Event::ENTER_FRAME, [&](Event*) { log.push_back("enterFrame"); });
    backend.step();
    backend.step();
    backend.focus(false);
    backend.focus(false);  // no change: nothing raised
    backend.focus(true);
    EXPECT_EQ(log, (std::vector<std::string>{"focusIn", "enterFrame", "enterFrame", "focusOut",
                                             "focusIn"}));
}

TEST_F(HeadlessBackendTest, FrameHooksAndTimersRunBeforeEnterFrame) {
    backend.addFrameHook([&](double ms) { log.push_back("hook " + std::to_string(int(ms))); });
    auto timer = make<Timer>(30);
    timer->run = [&] { log.push_back("timer " + std::to_string(getTimer())); };
    stage().addEventListener(Event::ENTER_FRAME, [&](Event*) { log.push_back("frame"); });
    for (int i = 0; i < 4; ++i) backend.step();
    timer->stop();
    backend.step();
    EXPECT_EQ(log, (std::vector<std::string>{"hook 0", "frame", "hook 16", "timer 32", "frame",
                                             "hook 16", "frame", "hook 16", "timer 65", "frame",
                                             "hook 16", "frame"}));
}

TEST_F(HeadlessBackendTest, InjectedInputArrivesAsStageEvents) {
    stage().addEventListener(KeyboardEvent::KEY_UP, [&](Event* e) {
        log.push_back("keyUp " + std::to_string(e->as<KeyboardEvent>()->keyCode));
    });
    stage().addEventListener(MouseEvent::RIGHT_MOUSE_DOWN, [&](Event* e) {
        auto* m = e->as<MouseEvent>();
        log.push_back("right " + std::to_string(int(m->stageX)) + "," +
                      std::to_string(int(m->stageY)));
    });
    stage().addEventListener(MouseEvent::MOUSE_WHEEL, [&](Event* e) {
        log.push_back("wheel " + std::to_string(e->as<MouseEvent>()->delta));
    });
    backend.keyUp(27);
    backend.mouseMove(5, 6);
    backend.mouseDown(2);
    backend.mouseWheel(-3);
    EXPECT_EQ(log, (std::vector<std::string>{"keyUp 27", "right 5,6", "wheel -3"}));
}

TEST_F(HeadlessBackendTest, SoundIsPulledAtTheClocksPace) {
    long samples = 0;
    backend.setAudioCallback([&](float*, int frames) { samples += frames; });
    for (int i = 0; i < 61 * 3; ++i) backend.step();  // three seconds at 61 frames a second
    EXPECT_NEAR(samples, 3 * 44100, 1);
}

TEST_F(HeadlessBackendTest, AnExceptionFromAHandlerEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    stage().addEventListener(Event::ENTER_FRAME, [](Event*) { throw std::runtime_error("boom"); });
    EXPECT_EXIT(backend.step(), ::testing::ExitedWithCode(1), "Fatal Error : boom");
}

TEST_F(HeadlessBackendTest, RunStopsAfterTheFrameLimitOrOnQuit) {
    backend.setMaxFrames(5);
    EXPECT_EQ(backend.run(), 0);
    EXPECT_EQ(backend.frameCount(), 5);
    backend.setMaxFrames(-1);
    stage().addEventListener(Event::ENTER_FRAME, [&](Event*) {
        if (backend.frameCount() == 7) stage().quit();
    });
    backend.run();
    EXPECT_EQ(backend.frameCount(), 8);
}

TEST_F(HeadlessBackendTest, LinksAndCursorChangesAreRecorded) {
    UrlOpener::clearRequests();
    EXPECT_TRUE(UrlOpener::open("https://example.org/a?b=c"));
    EXPECT_FALSE(UrlOpener::open("file:///etc/passwd"));
    ASSERT_EQ(UrlOpener::requests().size(), 1u);
    EXPECT_EQ(UrlOpener::requests()[0].target, "_blank");
    Cursor::hide();
    EXPECT_FALSE(backend.cursorVisible());
    Cursor::show();
    EXPECT_TRUE(backend.cursorVisible());
}

TEST(ApplicationTest, CreateWindowPutsTheRootOnTheStageAndCallsOnLoaded) {
    Application::setIdentity("Brisel", "VORNAK", "org.example.vornak", "0.0.1");
    auto headless = std::make_unique<HeadlessBackend>();
    headless->setMaxFrames(3);
    HeadlessBackend* backend = headless.get();
    Application::useBackend(std::move(headless));
    int loaded = 0, frames = 0;
    const int code = Application::createWindow(
        [&] {
            ++loaded;
            Stage* stage = Application::stage();
            EXPECT_EQ(stage->get_stageWidth(), 680);
            EXPECT_EQ(Application::current()->get_stage(), stage);
            stage->set_scaleMode(StageScaleMode::NO_SCALE);
            stage->addEventListener(Event::ENTER_FRAME, [&](Event*) { ++frames; });
        },
        680, 512, 61, 0xFFFFFF, 0x8D, "VORNAK");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(backend->frameCount(), 3);
    EXPECT_EQ(Application::identity().company, "Brisel");
    EXPECT_EQ(Application::identity().version, "0.0.1");
    Application::shutdown();
    EXPECT_EQ(Application::stage(), nullptr);
}
