#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/backend/SdlBackend.h"
#include "platform/backend/Timer.h"
#include "platform/backend/WindowFlags.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/OpenGLView.h"
#include "platform/display/list/Shape.h"
#include "platform/gl/GL.h"
#include "support/GLTestSupport.h"

using namespace platform;

namespace {

// Sets an environment variable for the scope's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

// SDL's GL renderer keeps a GL context of its own current: the GL view's context and SDL's
// must take turns without either drawing into the other's.
TEST(SdlGLViewTest, GLViewDrawsBesideSdlsOwnGLRenderer) {
    KS_REQUIRE_GL();
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");  // GL through EGL, no display needed
    auto backend = std::make_unique<SdlBackend>();
    if (!backend->open(WindowConfig{64, 48, 60, 0x0000FF, WindowFlags::HARDWARE, "gl"}))
        GTEST_SKIP() << "SDL cannot open a window here";

    auto view = make<OpenGLView>();
    view->set_render([](const Rectangle&) {
        GL::bindFramebuffer(GL::FRAMEBUFFER, nullptr);
        GL::clearColor(0, 1, 0, 1);
        GL::clear(GL::COLOR_BUFFER_BIT);
    });
    auto overlay = make<Shape>();
    overlay->get_graphics()->beginFill(0xFF0000);
    overlay->get_graphics()->drawRect(0, 0, 16, 48);
    backend->stage()->addChild(view);
    backend->stage()->addChild(overlay);
    for (int i = 0; i < 3; ++i) backend->pumpAndStep();

    Ref<BitmapData> shown = backend->readWindowPixels();
    EXPECT_EQ(shown->getPixel32(8, 20), static_cast<int>(0xFFFF0000));
    EXPECT_EQ(shown->getPixel32(40, 20), static_cast<int>(0xFF00FF00));
    backend.reset();
    Timer::stopAll();
}

}  // namespace
