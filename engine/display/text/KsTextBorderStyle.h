#pragma once

namespace kestrel {

// Which border a text sprite draws around its text: none, a drop shadow, a full outline of
// eight copies per step, or a cheaper outline of four diagonal copies per step.
enum class KsTextBorderStyle {
    NONE,
    SHADOW,
    OUTLINE,
    OUTLINE_FAST,
};

// Makes the styles known by name ("kestrel.text.KsTextBorderStyle"); safe to call again.
void registerKsTextBorderStyle();

}  // namespace kestrel
