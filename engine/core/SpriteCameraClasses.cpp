#include "engine/core/SpriteCameraClasses.h"

#include "engine/core/BitmapFrontEnd.h"
#include "engine/core/CameraFrontEnd.h"
#include "engine/core/GraphicDefault.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsSprite.h"
#include "engine/graphics/KsAnimationController.h"
#include "engine/graphics/KsDrawStackItem.h"
#include "engine/graphics/KsFrame.h"
#include "engine/graphics/KsFramesCollection.h"
#include "engine/graphics/KsGraphic.h"
#include "platform/runtime/Convert.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/EnumInfo.h"

namespace kestrel {

using platform::Dynamic;

namespace {

void registerSpriteFields(platform::ClassBuilder<KsSprite>& builder) {
    builder.field("animation", &KsSprite::animation)
        .field("framePixels", &KsSprite::framePixels)
        .property("antialiasing", &KsSprite::get_antialiasing, &KsSprite::set_antialiasing,
                  &KsSprite::antialiasing)
        .field("dirty", &KsSprite::dirty)
        .property("frame", &KsSprite::get_frame, &KsSprite::set_frame, &KsSprite::frame)
        .field("frameWidth", &KsSprite::frameWidth)
        .field("frameHeight", &KsSprite::frameHeight)
        .field("numFrames", &KsSprite::numFrames)
        .property("frames", &KsSprite::get_frames, &KsSprite::set_frames, &KsSprite::frames)
        .property("graphic", &KsSprite::get_graphic, &KsSprite::set_graphic, &KsSprite::graphic)
        .field("bakedRotationAngle", &KsSprite::bakedRotationAngle)
        .property("alpha", &KsSprite::get_alpha, &KsSprite::set_alpha, &KsSprite::alpha)
        .property("facing", &KsSprite::get_facing, &KsSprite::set_facing, &KsSprite::facing)
        .property("flipX", &KsSprite::get_flipX, &KsSprite::set_flipX, &KsSprite::flipX)
        .property("flipY", &KsSprite::get_flipY, &KsSprite::set_flipY, &KsSprite::flipY)
        .field("origin", &KsSprite::origin)
        .field("offset", &KsSprite::offset)
        .field("scale", &KsSprite::scale)
        .property("color", &KsSprite::get_color, &KsSprite::set_color, &KsSprite::color)
        .field("colorTransform", &KsSprite::colorTransform)
        .field("useColorTransform", &KsSprite::useColorTransform)
        .property("clipRect", &KsSprite::get_clipRect, &KsSprite::set_clipRect, &KsSprite::_clipRect)
        .field("_facingHorizontalMult", &KsSprite::_facingHorizontalMult)
        .field("_facingVerticalMult", &KsSprite::_facingVerticalMult)
        .field("_blendInt", &KsSprite::_blendInt)
        .field("isColored", &KsSprite::isColored)
        .field("_flashPoint", &KsSprite::_flashPoint)
        .field("_flashRect", &KsSprite::_flashRect)
        .field("_flashRect2", &KsSprite::_flashRect2)
        .field("_flashPointZero", &KsSprite::_flashPointZero)
        .field("_matrix", &KsSprite::_matrix)
        .field("_halfSize", &KsSprite::_halfSize)
        .field("_sinAngle", &KsSprite::_sinAngle)
        .field("_cosAngle", &KsSprite::_cosAngle)
        .field("_angleChanged", &KsSprite::_angleChanged)
        .property("pixels", &KsSprite::get_pixels, &KsSprite::set_pixels);
}

void registerSpriteMethods(platform::ClassBuilder<KsSprite>& builder) {
    builder.method("clone", &KsSprite::clone)
        .method("loadGraphicFromSprite", &KsSprite::loadGraphicFromSprite)
        .method("loadGraphic", &KsSprite::loadGraphic,
                {Dynamic(false), Dynamic(0), Dynamic(0), Dynamic(false), Dynamic()})
        .method("loadRotatedGraphic", &KsSprite::loadRotatedGraphic,
                {Dynamic(16), Dynamic(-1), Dynamic(false), Dynamic(false), Dynamic()})
        .method("loadRotatedFrame", &KsSprite::loadRotatedFrame,
                {Dynamic(16), Dynamic(false), Dynamic(false)})
        .method("makeGraphic", &KsSprite::makeGraphic, {Dynamic(-1), Dynamic(false), Dynamic()})
        .method("graphicLoaded", &KsSprite::graphicLoaded)
        .method("resetSize", &KsSprite::resetSize)
        .method("resetFrameSize", &KsSprite::resetFrameSize)
        .method("resetSizeFromFrame", &KsSprite::resetSizeFromFrame)
        .method("setGraphicSize", &KsSprite::setGraphicSize, {Dynamic(0), Dynamic(0)})
        .method("updateHitbox", &KsSprite::updateHitbox)
        .method("resetHelpers", &KsSprite::resetHelpers)
        .method("updateAnimation", &KsSprite::updateAnimation)
        .method("stamp", &KsSprite::stamp, {Dynamic(0), Dynamic(0)})
        .method("drawFrame", &KsSprite::drawFrame, {Dynamic(false)})
        .method("centerOffsets", &KsSprite::centerOffsets, {Dynamic(false)})
        .method("centerOrigin", &KsSprite::centerOrigin)
        .method("setColorTransform", &KsSprite::setColorTransform,
                {Dynamic(1.0), Dynamic(1.0), Dynamic(1.0), Dynamic(1.0), Dynamic(0), Dynamic(0),
                 Dynamic(0), Dynamic(0)})
        .method("updateColorTransform", &KsSprite::updateColorTransform)
        .method("pixelsOverlapPoint", &KsSprite::pixelsOverlapPoint, {Dynamic(0xFF), Dynamic()})
        .method("calcFrame", &KsSprite::calcFrame, {Dynamic(false)})
        .method("getKsFrameBitmapData", &KsSprite::getKsFrameBitmapData)
        .method("getGraphicMidpoint", &KsSprite::getGraphicMidpoint, {Dynamic()})
        .method("resetFrameBitmaps", &KsSprite::resetFrameBitmaps)
        .method("isSimpleRender", &KsSprite::isSimpleRender, {Dynamic()})
        .method("isSimpleRenderBlit", &KsSprite::isSimpleRenderBlit, {Dynamic()})
        .method("isSimpleRenderTile", &KsSprite::isSimpleRenderTile)
        .method("setFacingFlip", &KsSprite::setFacingFlip)
        .method("setFrames", &KsSprite::setFrames, {Dynamic(true)});
}

void registerSprite() {
    auto builder = platform::ClassInfo::define<KsSprite>("kestrel.KsSprite");
    builder.parent<KsObject>().constructor<double, double, Dynamic>(
        {Dynamic(0.0), Dynamic(0.0), Dynamic()});
    registerSpriteFields(builder);
    registerSpriteMethods(builder);
}

void registerCameraFields(platform::ClassBuilder<KsCamera>& builder) {
    builder.property("x", &KsCamera::get_x, &KsCamera::set_x, &KsCamera::x)
        .property("y", &KsCamera::get_y, &KsCamera::set_y, &KsCamera::y)
        .field("scaleX", &KsCamera::scaleX)
        .field("scaleY", &KsCamera::scaleY)
        .field("totalScaleX", &KsCamera::totalScaleX)
        .field("totalScaleY", &KsCamera::totalScaleY)
        .field("style", &KsCamera::style)
        .field("target", &KsCamera::target)
        .field("targetOffset", &KsCamera::targetOffset)
        .property("followLerp", &KsCamera::get_followLerp, &KsCamera::set_followLerp,
                  &KsCamera::followLerp)
        .field("deadzone", &KsCamera::deadzone)
        .field("minScrollX", &KsCamera::minScrollX)
        .field("maxScrollX", &KsCamera::maxScrollX)
        .field("minScrollY", &KsCamera::minScrollY)
        .field("maxScrollY", &KsCamera::maxScrollY)
        .field("scroll", &KsCamera::scroll)
        .field("bgColor", &KsCamera::bgColor)
        .field("useBgAlphaBlending", &KsCamera::useBgAlphaBlending)
        .field("flashSprite", &KsCamera::flashSprite)
        .field("pixelPerfectRender", &KsCamera::pixelPerfectRender)
        .property("width", &KsCamera::get_width, &KsCamera::set_width, &KsCamera::width)
        .property("height", &KsCamera::get_height, &KsCamera::set_height, &KsCamera::height)
        .property("zoom", &KsCamera::get_zoom, &KsCamera::set_zoom, &KsCamera::zoom)
        .property("alpha", &KsCamera::get_alpha, &KsCamera::set_alpha, &KsCamera::alpha)
        .property("angle", &KsCamera::get_angle, &KsCamera::set_angle, &KsCamera::angle)
        .property("color", &KsCamera::get_color, &KsCamera::set_color, &KsCamera::color)
        .property("antialiasing", &KsCamera::get_antialiasing, &KsCamera::set_antialiasing,
                  &KsCamera::antialiasing)
        .field("followLead", &KsCamera::followLead)
        .field("_flashRect", &KsCamera::_flashRect)
        .field("_flashPoint", &KsCamera::_flashPoint)
        .field("_flashOffset", &KsCamera::_flashOffset)
        .field("_fxFlashColor", &KsCamera::_fxFlashColor)
        .field("_fxFlashDuration", &KsCamera::_fxFlashDuration)
        .field("_fxFlashAlpha", &KsCamera::_fxFlashAlpha)
        .field("_fxFadeColor", &KsCamera::_fxFadeColor)
        .field("_lastTargetPosition", &KsCamera::_lastTargetPosition)
        .field("_scrollTarget", &KsCamera::_scrollTarget)
        .field("_fxFadeDuration", &KsCamera::_fxFadeDuration)
        .field("_fxFadeIn", &KsCamera::_fxFadeIn)
        .field("_fxFadeAlpha", &KsCamera::_fxFadeAlpha)
        .field("_fxShakeIntensity", &KsCamera::_fxShakeIntensity)
        .field("_fxShakeDuration", &KsCamera::_fxShakeDuration)
        .field("_fxShakeOffset", &KsCamera::_fxShakeOffset)
        .field("_fxShakeDirection", &KsCamera::_fxShakeDirection)
        .field("_point", &KsCamera::_point)
        .field("canvas", &KsCamera::canvas)
        .field("debugLayer", &KsCamera::debugLayer)
        .field("_currentStackItem", &KsCamera::_currentStackItem)
        .field("_headOfDrawStack", &KsCamera::_headOfDrawStack)
        .staticField("defaultZoom", &KsCamera::defaultZoom)
        .staticField("_storageHead", &KsCamera::_storageHead);
}

void registerCameraMethods(platform::ClassBuilder<KsCamera>& builder) {
    builder.method("clearDrawStack", &KsCamera::clearDrawStack)
        .method("render", &KsCamera::render)
        .method("updateScroll", &KsCamera::updateScroll)
        .method("updateFollow", &KsCamera::updateFollow)
        .method("updateFlash", &KsCamera::updateFlash)
        .method("updateFade", &KsCamera::updateFade)
        .method("updateShake", &KsCamera::updateShake)
        .method("updateFlashSpritePosition", &KsCamera::updateFlashSpritePosition)
        .method("follow", &KsCamera::follow,
                {Dynamic(), Dynamic(), Dynamic(1.0)})
        .method("focusOn", &KsCamera::focusOn)
        .method("flash", &KsCamera::flash, {Dynamic(-1), Dynamic(1.0), Dynamic(), Dynamic(false)})
        .method("fade", &KsCamera::fade,
                {Dynamic(static_cast<int>(0xFF000000)), Dynamic(1.0), Dynamic(false), Dynamic(),
                 Dynamic(false)})
        .method("shake", &KsCamera::shake,
                {Dynamic(0.05), Dynamic(0.5), Dynamic(), Dynamic(true), Dynamic()})
        .method("stopFX", &KsCamera::stopFX)
        .method("copyFrom", &KsCamera::copyFrom)
        .method("drawFX", &KsCamera::drawFX)
        .method("setSize", &KsCamera::setSize)
        .method("setPosition", &KsCamera::setPosition, {Dynamic(0.0), Dynamic(0.0)})
        .method("setScrollBoundsRect", &KsCamera::setScrollBoundsRect,
                {Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(false)})
        .method("setScrollBounds", &KsCamera::setScrollBounds)
        .method("setScale", &KsCamera::setScale);
}

void registerCamera() {
    platform::EnumInfo::definePlain<KsCameraFollowStyle>(
        "kestrel.KsCameraFollowStyle",
        {"LOCKON", "PLATFORMER", "TOPDOWN", "TOPDOWN_TIGHT", "SCREEN_BY_SCREEN", "NO_DEAD_ZONE"});
    platform::EnumInfo::definePlain<KsCameraShakeDirection>("kestrel.KsCameraShakeDirection",
                                                            {"BOTH_AXES", "X_AXIS", "Y_AXIS"});
    auto builder = platform::ClassInfo::define<KsCamera>("kestrel.KsCamera");
    builder.parent<KsBasic>().constructor<int, int, int, int, double>(
        {Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(0.0)});
    registerCameraFields(builder);
    registerCameraMethods(builder);
}

void registerCameraFrontEnd() {
    platform::ClassInfo::define<CameraFrontEnd>("kestrel.system.frontEnds.CameraFrontEnd")
        .field("useBufferLocking", &CameraFrontEnd::useBufferLocking)
        .field("_cameraRect", &CameraFrontEnd::_cameraRect)
        .property("list", &CameraFrontEnd::get_list)
        .property("bgColor", &CameraFrontEnd::get_bgColor, &CameraFrontEnd::set_bgColor)
        .method("add_kestrel_KsCamera", &CameraFrontEnd::add)
        .method("remove", &CameraFrontEnd::remove, {Dynamic(true)})
        .method("reset", &CameraFrontEnd::reset, {Dynamic()})
        .method("flash", &CameraFrontEnd::flash, {Dynamic(-1), Dynamic(1.0), Dynamic(), Dynamic(false)})
        .method("fade", &CameraFrontEnd::fade,
                {Dynamic(static_cast<int>(0xFF000000)), Dynamic(1.0), Dynamic(false), Dynamic(),
                 Dynamic(false)})
        .method("shake", &CameraFrontEnd::shake,
                {Dynamic(0.05), Dynamic(0.5), Dynamic(), Dynamic(true), Dynamic()})
        .method("lock", &CameraFrontEnd::lock)
        .method("render", &CameraFrontEnd::render)
        .method("unlock", &CameraFrontEnd::unlock)
        .method("update", &CameraFrontEnd::update)
        .method("resize", &CameraFrontEnd::resize);
}

void registerBitmapFrontEnd() {
    platform::ClassInfo::define<BitmapFrontEnd>("kestrel.system.frontEnds.BitmapFrontEnd")
        .field("_whitePixel", &BitmapFrontEnd::_whitePixel)
        .property("whitePixel", &BitmapFrontEnd::get_whitePixel)
        .method("onContext", &BitmapFrontEnd::onContext)
        .method("dumpCache", &BitmapFrontEnd::dumpCache)
        .method("undumpCache", &BitmapFrontEnd::undumpCache)
        .method("checkCache", &BitmapFrontEnd::checkCache)
        .method("create", &BitmapFrontEnd::create, {Dynamic(false), Dynamic()})
        .method("add", &BitmapFrontEnd::add, {Dynamic(false), Dynamic()})
        .method("addGraphic", &BitmapFrontEnd::addGraphic)
        .method("get", &BitmapFrontEnd::get)
        .method("findKeyForBitmap", &BitmapFrontEnd::findKeyForBitmap)
        .method("getKeyForClass", &BitmapFrontEnd::getKeyForClass)
        .method("generateKey", &BitmapFrontEnd::generateKey, {Dynamic(), Dynamic(false)})
        .method("getUniqueKey", &BitmapFrontEnd::getUniqueKey, {Dynamic()})
        .method("getKeyWithSpacings", &BitmapFrontEnd::getKeyWithSpacings, {Dynamic()})
        .method("remove", &BitmapFrontEnd::remove)
        .method("removeByKey", &BitmapFrontEnd::removeByKey)
        .method("removeIfNoUse", &BitmapFrontEnd::removeIfNoUse)
        .method("clearCache", &BitmapFrontEnd::clearCache)
        .method("clearUnused", &BitmapFrontEnd::clearUnused);
}

}  // namespace

void registerSpriteCameraClasses() {
    registerSprite();
    GraphicDefault::registerClass();
    registerCamera();
    registerCameraFrontEnd();
    registerBitmapFrontEnd();
}

}  // namespace kestrel
