#include "engine/display/TextClasses.h"

#include "engine/display/KsText.h"
#include "engine/display/KsTextAlign.h"
#include "engine/display/KsTextBorderStyle.h"
#include "engine/display/KsTextFormat.h"
#include "engine/display/KsTextFormatMarkerPair.h"
#include "engine/display/KsTextFormatRange.h"

namespace kestrel {

void registerTextClasses() {
    registerKsTextBorderStyle();
    KsTextAlign::registerClass();
    KsTextFormat::registerClass();
    KsTextFormatRange::registerClass();
    KsTextFormatMarkerPair::registerClass();
    KsText::registerClass();
}

}  // namespace kestrel
