#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/extras/postprocess/Shader.h"
#include "engine/extras/postprocess/Uniform.h"
#include "platform/display/list/OpenGLView.h"
#include "platform/gl/GLObject.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// One pass of the post-process chain: a GL view that owns an off-screen framebuffer (an RGB
// colour texture and a depth buffer at the stage's size), a quad covering the whole target
// and a shader program built from the shared vertex shader and a fragment shader asset.
//
// Each frame the pass draws its texture through its fragment shader into `renderTo`: the
// next pass's framebuffer, or the screen for the last pass. The first pass's texture
// receives the game's picture (`capture`). The fragment shader may use `vTexCoord`,
// `uImage0` (the input picture), `uResolution`, `uTime` and float uniforms set with
// `setUniform`.
//
// Where GL is unavailable the pass is inert: it keeps its bookkeeping (time, sizes, uniform
// values) and draws nothing, so the picture shows unprocessed.
class PostProcess : public platform::OpenGLView {
public:
    // `fragmentShader` is the asset identifier of the fragment shader's text.
    explicit PostProcess(const std::string& fragmentShader);

    static void registerClass();

    // The vertex shader shared by every pass: it hands the texture coordinate on as
    // `vTexCoord` and places each vertex directly in clip space.
    static const std::string vertexShader;
    // Two triangles covering clip space, 4 floats a vertex: x, y, u, v.
    static const std::array<float, 24>& get_vertices();

    int screenWidth = 0;
    int screenHeight = 0;
    platform::Ref<platform::GLFramebuffer> framebuffer;
    platform::Ref<platform::GLRenderbuffer> renderbuffer;
    platform::Ref<platform::GLTexture> texture;
    platform::Ref<Shader> shader;
    platform::Ref<platform::GLBuffer> buffer;
    // Where this pass draws: the next pass's framebuffer, or null for the screen.
    platform::Ref<platform::GLFramebuffer> renderTo;
    platform::Ref<platform::GLFramebuffer> defaultFramebuffer;
    // Seconds, sent as `uTime`; only the first pass of the chain is advanced.
    double time = 0;
    int vertexSlot = -1;
    int texCoordSlot = -1;
    int imageUniform = -1;
    int resolutionUniform = -1;
    int timeUniform = -1;
    std::map<std::string, Uniform> uniforms;

    // Sets a float uniform of the fragment shader, sent every frame from now on. Throws when
    // the program has no uniform of that name.
    void setUniform(const std::string& name, double value);
    // Makes this pass draw into `next` (null: the screen); returns `next`.
    platform::Ref<PostProcess> set_to(const platform::Ref<PostProcess>& next);
    // Makes the texture and the depth buffer anew at the stage's current size.
    void rebuild();
    void createRenderbuffer(int width, int height);
    void createTexture(int width, int height);
    // Binds the framebuffer and clears it: the picture drawn next lands in `texture`.
    void capture();
    void update(double elapsed);
    // The view's render function: draws the texture through the shader into `renderTo`.
    void render(const platform::Rectangle& viewport);

    std::string toString() const override { return "[object PostProcess]"; }

private:
    void checkFramebuffer();
    void createShader(const std::string& fragmentShader);

    // False where GL is unavailable: then the pass only keeps its values.
    bool _live = false;
};

}  // namespace kestrel
