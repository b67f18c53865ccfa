/*
 * Gives KsTypedButton a text label. The constructor keeps the initial text, afterConstruct turns
 * it into the label once the base set-up has run, and the `text` property reads or writes it. A
 * first non-null write makes the label if none exists. resetHelpers makes the label as wide as the
 * button, and registerClass exposes the property, the methods, the status constants and a
 * constructor with defaults by name.
 */
#include "engine/extras/ui/KsButton.h"

#include "engine/display/text/KsText.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Ref;

namespace {

constexpr double LABEL_WIDTH = 80;
constexpr double LABEL_SIZE = 8;
constexpr int LABEL_COLOR = 0x333333;

}  // namespace

KsButton::KsButton(double X, double Y, std::optional<std::string> Text, Function OnClick)
    : KsTypedButton(X, Y, std::move(OnClick)), _initialText(std::move(Text)) {
    // The text sits a pixel left of and three below the button's corner (four when pressed).
    for (const Ref<KsPoint>& point : labelOffsets) point->add(-1, 3);
}

KsButton::~KsButton() = default;

// The base set-up runs first, so the label joins a scroll factor already set to (0, 0) and a
// status already at NORMAL; the stored text is dropped afterwards.
void KsButton::afterConstruct() {
    KsTypedButton::afterConstruct();
    if (_initialText) initLabel(_initialText);
    _initialText.reset();
}

Ref<KsText> KsButton::textLabel() const { return label.as<KsText>(); }

void KsButton::initLabel(const std::optional<std::string>& text) {
    if (!text) return;
    // The label starts at the NORMAL offset whatever the status; set_label then moves it to the
    // offset of the current status.
    const KsPoint& normalOffset = *labelOffsets.at(0);
    const Ref<KsText> made = platform::create<KsText>(x + normalOffset.x, y + normalOffset.y,
                                                      LABEL_WIDTH, *text, LABEL_SIZE);
    set_label(made);
    made->setFormat(std::nullopt, LABEL_SIZE, LABEL_COLOR, std::string("center"));
    // The alpha is the status factor on its own (0.8 for NORMAL with the default table), and an
    // out-of-range status leaves the label at 0.
    const bool known = status >= 0 && status < static_cast<int>(labelAlphas.size());
    made->set_alpha(known ? labelAlphas[static_cast<std::size_t>(status)] : 0);
}

std::optional<std::string> KsButton::get_text() {
    const Ref<KsText> text = textLabel();
    if (!text) return std::nullopt;
    return text->get_text();
}

std::optional<std::string> KsButton::set_text(const std::optional<std::string>& value) {
    const Ref<KsText> text = textLabel();
    // Without a label, a non-null value makes one and null does nothing; a label that is not a
    // KsText ignores the write; null on a text label empties it.
    if (!label) {
        initLabel(value);
    } else if (text) {
        text->set_text(value.value_or(""));
    }
    return value;
}

void KsButton::resetHelpers() {
    KsTypedButton::resetHelpers();
    const Ref<KsText> text = textLabel();
    if (!text) return;
    // Lays the text out again at the button's width.
    const int buttonWidth = platform::toInt(get_width());
    text->frameWidth = buttonWidth;
    text->set_fieldWidth(buttonWidth);
    text->set_size(text->get_size());
}

void KsButton::registerClass() {
    using B = KsButton;
    using platform::Dynamic;
    // By name, the constructor defaults to (0, 0) with no text and no click callback, and NORMAL,
    // HIGHLIGHT and PRESSED are read through static properties.
    platform::ClassInfo::define<B>("kestrel.ui.KsButton")
        .parent<KsTypedButton>()
        .property("text", &B::get_text, &B::set_text)
        .method("initLabel", &B::initLabel)
        .method("get_text", &B::get_text)
        .method("set_text", &B::set_text)
        .method("resetHelpers", &B::resetHelpers)
        .staticProperty(
            "NORMAL", +[] { return NORMAL; })
        .staticProperty(
            "HIGHLIGHT", +[] { return HIGHLIGHT; })
        .staticProperty(
            "PRESSED", +[] { return PRESSED; })
        .constructor<double, double, std::optional<std::string>, Function>(
            {Dynamic(0.0), Dynamic(0.0), Dynamic(), Dynamic()});
}

}  // namespace kestrel
