/*
 * Gathers static bitmap helpers, including an integer blend of one colour channel and a size
 * estimate for a surface's pixels; registerClass registers nothing by name.
 */
#include "engine/graphics/KsBitmapDataUtil.h"

#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/display/BitmapData.h"

namespace kestrel {

void KsBitmapDataUtil::registerClass() {}
void KsBitmapDataUtil::merge(platform::BitmapData&, platform::Rectangle&, platform::BitmapData&, platform::Point&, int, int, int, int) {}
// Weights source by multiplier/256 and dest by the rest, truncating: source 200, dest 100 and
// multiplier 64 give (12800 + 19200) / 256 = 125. A multiplier of 256 yields source, and 0 yields
// dest.
int KsBitmapDataUtil::mergeColorComponent(int source, int dest, int multiplier) {
    return (source * multiplier + dest * (256 - multiplier)) / 256;
}
platform::Dynamic KsBitmapDataUtil::compare(const platform::Ref<platform::BitmapData>&, const platform::Ref<platform::BitmapData>&) { return platform::Dynamic(0); }
// Counts four bytes per pixel, so a 100 by 50 surface gives 20000.
double KsBitmapDataUtil::getMemorySize(const platform::BitmapData& b) { return 4.0 * b.get_width() * b.get_height(); }
std::optional<std::vector<platform::Ref<KsPoint>>> KsBitmapDataUtil::replaceColor(platform::BitmapData&, int, int, bool) { return std::nullopt; }
platform::Ref<platform::BitmapData> KsBitmapDataUtil::addSpacing(const platform::Ref<platform::BitmapData>&, const platform::Ref<KsPoint>&, const platform::Ref<KsPoint>&, platform::Ref<KsRect>) { return nullptr; }
platform::Ref<platform::BitmapData> KsBitmapDataUtil::generateRotations(const platform::Ref<platform::BitmapData>&, int, bool, bool) { return nullptr; }

}  // namespace kestrel
