#include "engine/display/TextClasses.h"

#include "engine/display/KsFlicker.h"
#include "engine/display/KsText.h"
#include "engine/display/KsTextAlign.h"
#include "engine/display/KsTextBorderStyle.h"
#include "engine/display/KsTextFormat.h"
#include "engine/display/KsTextFormatMarkerPair.h"
#include "engine/display/KsTextFormatRange.h"
#include "engine/display/KsTrail.h"
#include "engine/graphics/DrawStyle.h"
#include "engine/graphics/GradientFillInfo.h"
#include "engine/graphics/KsGradient.h"
#include "engine/graphics/KsSpriteUtil.h"
#include "engine/graphics/LineStyle.h"

namespace kestrel {

void registerTextClasses() {
    registerKsTextBorderStyle();
    KsTextAlign::registerClass();
    KsTextFormat::registerClass();
    KsTextFormatRange::registerClass();
    KsTextFormatMarkerPair::registerClass();
    KsText::registerClass();
    KsFlicker::registerClass();
    KsTrail::registerClass();
    GradientFillInfo::registerClass();
    KsGradient::registerClass();
    LineStyle::registerClass();
    DrawStyle::registerClass();
    KsSpriteUtil::registerClass();
}

}  // namespace kestrel
