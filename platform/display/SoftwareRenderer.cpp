/*
 * Per-renderer scratch state sits behind a pointer, and rendering a list onto a whole bitmap
 * passes that bitmap's full bounds to the clipped overload.
 */
#include "platform/display/SoftwareRenderer.h"

#include "platform/display/BitmapData.h"

namespace platform {

struct SoftwareRenderer::Scratch {};

SoftwareRenderer::SoftwareRenderer() : _scratch(std::make_unique<Scratch>()) {}
SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::render(const RenderList& list, BitmapData& target) {
    render(list, target, target.bounds());
}

void SoftwareRenderer::render(const RenderList&, BitmapData&, const PixelRect&) {}

}  // namespace platform
