/*
 * A GL post-process pass. It owns a framebuffer, with a colour texture and a depth renderbuffer
 * the size of the stage. capture sends the following drawing into it. render then draws that
 * texture as a full-screen quad through the fragment shader, into the next pass's framebuffer or
 * the default one. GL support is checked once in the constructor; without it every GL step is
 * skipped, but sizes and uniform values are still kept. The sizes are read only in rebuild, so a
 * stage resize needs a rebuild.
 */
#include "engine/extras/postprocess/PostProcess.h"

#include <vector>

#include "engine/core/KsG.h"
#include "platform/display/list/Stage.h"
#include "platform/gl/GL.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Trace.h"
#include "platform/system/Assets.h"

namespace kestrel {

using platform::GL;

// Passes each position straight through to clip space and hands the texture coordinate on to the
// fragment shader. The GL_ES block adds the precision line that ES requires.
const std::string PostProcess::vertexShader =
    "\n#ifdef GL_ES\n\tprecision mediump float;\n#endif\n\nattribute vec2 aVertex;\nattribute vec2 "
    "aTexCoord;\nvarying vec2 vTexCoord;\n\nvoid main() {\n\tvTexCoord = aTexCoord;\n\tgl_Position = "
    "vec4(aVertex, 0.0, 1.0);\n}";

// Two triangles that cover clip space from -1 to 1, with each vertex stored as x, y, u, v. Six
// vertices of four floats make 24, giving the 16-byte stride and the texture offset of 8 used in
// render.
const std::array<float, 24>& PostProcess::get_vertices() {
    static constexpr std::array<float, 24> quad = {
        -1, -1, 0, 0,  //
        1,  -1, 1, 0,  //
        -1, 1,  0, 1,  //
        1,  -1, 1, 0,  //
        1,  1,  1, 1,  //
        -1, 1,  0, 1,
    };
    return quad;
}

// The render callback and an empty uniform table are set before the support check, so a pass
// without GL still accepts setUniform, and its render returns at once.
PostProcess::PostProcess(const std::string& fragmentShader) {
    time = 0;
    defaultFramebuffer = nullptr;
    set_render(RenderCallback::bindWeak(this, &PostProcess::render));
    uniforms.clear();
    _live = get_isSupported();
    // Without GL only the stage size is read; no framebuffer, buffer or shader is made.
    if (!_live) {
        rebuild();
        return;
    }
    // The framebuffer must exist before rebuild attaches the texture and renderbuffer to it, and
    // only after that can its completeness be checked.
    framebuffer = GL::createFramebuffer();
    rebuild();
    checkFramebuffer();

    // The quad is uploaded once and unbound again, so later array-buffer uploads cannot overwrite
    // it.
    buffer = GL::createBuffer();
    GL::bindBuffer(GL::ARRAY_BUFFER, buffer);
    GL::bufferData(GL::ARRAY_BUFFER, get_vertices(), GL::STATIC_DRAW);
    GL::bindBuffer(GL::ARRAY_BUFFER, nullptr);

    createShader(fragmentShader);
}

// A framebuffer that is not complete is only traced, never thrown, so construction still finishes.
// The framebuffer is unbound before the status is judged.
void PostProcess::checkFramebuffer() {
    GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    const int status = GL::checkFramebufferStatus(GL::FRAMEBUFFER);
    GL::bindFramebuffer(GL::FRAMEBUFFER, nullptr);
    switch (status) {
        case GL::FRAMEBUFFER_COMPLETE: break;
        case GL::FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
            KS_TRACE("FRAMEBUFFER_INCOMPLETE_ATTACHMENT");
            break;
        case GL::FRAMEBUFFER_UNSUPPORTED: KS_TRACE("GL_FRAMEBUFFER_UNSUPPORTED"); break;
        default: KS_TRACE("Check frame buffer: " + std::to_string(status)); break;
    }
}

// fragmentShader names an asset that holds the source; it is not the source itself.
void PostProcess::createShader(const std::string& fragmentShader) {
    // A missing asset gives an empty text, which fails to compile (and is traced) like any
    // other broken source.
    const std::string fragment = platform::Assets::getText(fragmentShader).value_or("");
    shader = platform::make<Shader>(std::vector<platform::Dynamic>{
        platform::Dynamic::anon(
            {{"src", platform::Dynamic(vertexShader)}, {"fragment", platform::Dynamic(false)}}),
        platform::Dynamic::anon(
            {{"src", platform::Dynamic(fragment)}, {"fragment", platform::Dynamic(true)}}),
    });
    // Each lookup must use the exact names declared in the shaders: aVertex and aTexCoord in
    // vertexShader, and the three uniforms in the fragment asset.
    imageUniform = shader->uniform("uImage0");
    timeUniform = shader->uniform("uTime");
    resolutionUniform = shader->uniform("uResolution");
    vertexSlot = shader->attribute("aVertex");
    texCoordSlot = shader->attribute("aTexCoord");
}

// A name already stored only has its value changed, so each location is looked up once. For
// example, setUniform("amount", 0.5) and then setUniform("amount", 1) keep a single entry, and 1
// is sent on the next render.
void PostProcess::setUniform(const std::string& name, double value) {
    auto known = uniforms.find(name);
    if (known != uniforms.end()) {
        known->second.value = value;
        return;
    }
    if (!_live) {
        // Nothing to look up without GL: the value is kept all the same.
        uniforms.emplace(name, Uniform(-1, value));
        return;
    }
    const int location = GL::getUniformLocation(shader->program, name);
    // An unknown name throws and stores nothing.
    if (location == -1)
        throw platform::Error("Uniform with name \"" + name + "\" could not be found.");
    uniforms.emplace(name, Uniform(location, value));
}

// Only the target framebuffer is kept, not the pass itself. A null next selects
// defaultFramebuffer, which the constructor left null, and so draws to the window. rebuild keeps
// the same framebuffer object, so an existing link stays valid.
platform::Ref<PostProcess> PostProcess::set_to(const platform::Ref<PostProcess>& next) {
    renderTo = next ? next->framebuffer : defaultFramebuffer;
    return next;
}

// The stage size becomes 0 by 0 when there is no stage. With GL, the old texture and renderbuffer
// are deleted and new ones are made at the new size. The framebuffer stays bound meanwhile,
// because both create methods attach to whichever framebuffer is bound.
void PostProcess::rebuild() {
    platform::Stage* stage = KsG::get_stage();
    if (!_live) {
        screenWidth = stage ? stage->get_stageWidth() : 0;
        screenHeight = stage ? stage->get_stageHeight() : 0;
        return;
    }
    GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    if (texture) GL::deleteTexture(texture);
    if (renderbuffer) GL::deleteRenderbuffer(renderbuffer);
    screenWidth = stage ? stage->get_stageWidth() : 0;
    screenHeight = stage ? stage->get_stageHeight() : 0;
    createTexture(screenWidth, screenHeight);
    createRenderbuffer(screenWidth, screenHeight);
    GL::bindFramebuffer(GL::FRAMEBUFFER, nullptr);
}

// Attaches the depth storage to the framebuffer that is currently bound, so it is called only
// inside rebuild's binding.
void PostProcess::createRenderbuffer(int width, int height) {
    renderbuffer = GL::createRenderbuffer();
    GL::bindRenderbuffer(GL::RENDERBUFFER, renderbuffer);
    GL::renderbufferStorage(GL::RENDERBUFFER, GL::DEPTH_COMPONENT16, width, height);
    GL::framebufferRenderbuffer(GL::FRAMEBUFFER, GL::DEPTH_ATTACHMENT, GL::RENDERBUFFER,
                                renderbuffer);
}

// The null data reserves RGB storage without filling it. Clamping and linear filtering without
// mipmaps also let sizes that are not powers of two work under ES 2.0.
void PostProcess::createTexture(int width, int height) {
    texture = GL::createTexture();
    GL::bindTexture(GL::TEXTURE_2D, texture);
    GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGB, width, height, 0, GL::RGB, GL::UNSIGNED_BYTE,
                   nullptr);
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_S, GL::CLAMP_TO_EDGE);
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_T, GL::CLAMP_TO_EDGE);
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MIN_FILTER, GL::LINEAR);
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MAG_FILTER, GL::LINEAR);
    GL::framebufferTexture2D(GL::FRAMEBUFFER, GL::COLOR_ATTACHMENT0, GL::TEXTURE_2D, texture, 0);
}

// Colour and depth are cleared so the last frame does not show through. The framebuffer stays
// bound, so everything drawn until render lands in the texture.
void PostProcess::capture() {
    if (!_live) return;
    GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    GL::clear(GL::COLOR_BUFFER_BIT | GL::DEPTH_BUFFER_BIT);
}

void PostProcess::update(double elapsed) { time += elapsed; }

// Draws the captured texture through the shader into renderTo at stage size. Texture unit 0 feeds
// uImage0, and the built-in uniforms go first, then the custom ones.
void PostProcess::render(const platform::Rectangle&) {
    if (!_live) return;
    GL::bindFramebuffer(GL::FRAMEBUFFER, renderTo);
    GL::viewport(0, 0, screenWidth, screenHeight);
    GL::useProgram(shader->program);
    GL::enableVertexAttribArray(vertexSlot);
    GL::enableVertexAttribArray(texCoordSlot);
    GL::activeTexture(GL::TEXTURE0);
    GL::bindTexture(GL::TEXTURE_2D, texture);
    // Not a capability in ES 2.0: GL reports an error, which the check below consumes.
    GL::enable(GL::TEXTURE_2D);
    GL::bindBuffer(GL::ARRAY_BUFFER, buffer);
    GL::vertexAttribPointer(vertexSlot, 2, GL::FLOAT, false, 16, 0);
    GL::vertexAttribPointer(texCoordSlot, 2, GL::FLOAT, false, 16, 8);
    GL::uniform1i(imageUniform, 0);
    GL::uniform1f(timeUniform, time);
    GL::uniform2f(resolutionUniform, screenWidth, screenHeight);
    // Each custom uniform is sent as one float, in the map's key order.
    for (const auto& [name, uniform] : uniforms) GL::uniform1f(uniform.id, uniform.value);
    GL::drawArrays(GL::TRIANGLES, 0, 6);

    // Every binding is undone, so the drawing that follows starts from the defaults.
    GL::bindBuffer(GL::ARRAY_BUFFER, nullptr);
    GL::disable(GL::TEXTURE_2D);
    GL::bindTexture(GL::TEXTURE_2D, nullptr);
    GL::disableVertexAttribArray(vertexSlot);
    GL::disableVertexAttribArray(texCoordSlot);
    GL::useProgram(nullptr);
    GL::bindFramebuffer(GL::FRAMEBUFFER, nullptr);

    // Only this one error code is traced; any other code read here passes silently.
    if (GL::getError() == GL::INVALID_FRAMEBUFFER_OPERATION)
        KS_TRACE("INVALID_FRAMEBUFFER_OPERATION!!");
}

// The quad is exposed through a wrapper that copies its 24 floats into a vector of doubles.
void PostProcess::registerClass() {
    using P = PostProcess;
    platform::ClassInfo::define<P>("kestrel.effects.postprocess.PostProcess")
        .parent<platform::OpenGLView>()
        .constructor<std::string>()
        .staticField("vertexShader", &P::vertexShader)
        .staticMethod(
            "get_vertices",
            +[]() {
                const std::array<float, 24>& quad = P::get_vertices();
                return std::vector<double>(quad.begin(), quad.end());
            })
        .field("screenWidth", &P::screenWidth)
        .field("screenHeight", &P::screenHeight)
        .field("shader", &P::shader)
        .field("time", &P::time)
        .field("vertexSlot", &P::vertexSlot)
        .field("texCoordSlot", &P::texCoordSlot)
        .field("imageUniform", &P::imageUniform)
        .field("resolutionUniform", &P::resolutionUniform)
        .field("timeUniform", &P::timeUniform)
        .method("setUniform", &P::setUniform)
        .method("set_to", &P::set_to)
        .method("rebuild", &P::rebuild)
        .method("createRenderbuffer", &P::createRenderbuffer)
        .method("createTexture", &P::createTexture)
        .method("capture", &P::capture)
        .method("update", &P::update);
}

}  // namespace kestrel
