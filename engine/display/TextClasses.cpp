/*
 * Registers by name, in a fixed order, the text classes (border style, alignment, format, format
 * ranges, marker pairs and the text itself), the flicker and trail effects, and the gradient, line
 * and draw styles together with the sprite utility.
 */
#include "engine/display/TextClasses.h"

#include "engine/display/KsFlicker.h"
#include "engine/display/addons/effects/KsTrail.h"
#include "engine/display/text/KsText.h"
#include "engine/display/text/KsTextAlign.h"
#include "engine/display/text/KsTextBorderStyle.h"
#include "engine/display/text/KsTextFormat.h"
#include "engine/display/text/KsTextFormatMarkerPair.h"
#include "engine/display/text/KsTextFormatRange.h"
#include "engine/graphics/util/DrawStyle.h"
#include "engine/graphics/util/GradientFillInfo.h"
#include "engine/graphics/util/KsGradient.h"
#include "engine/graphics/util/KsSpriteUtil.h"
#include "engine/graphics/util/LineStyle.h"

namespace kestrel {

void registerTextClasses() {
    registerKsTextBorderStyle();
    KsTextAlign::registerClass();
    KsTextFormat::registerClass();
    KsTextFormatRange::registerClass();
    KsTextFormatMarkerPair::registerClass();
    KsText::registerClass();
    // Also registers the flicker's pool type under its own name.
    KsFlicker::registerClass();
    KsTrail::registerClass();
    GradientFillInfo::registerClass();
    KsGradient::registerClass();
    LineStyle::registerClass();
    DrawStyle::registerClass();
    KsSpriteUtil::registerClass();
}

}  // namespace kestrel
