#pragma once

#include <optional>
#include <string>

#include "engine/extras/ui/KsTypedButton.h"

namespace kestrel {

class KsText;

// The usual button: a KsTypedButton whose label is a centred 80-pixel-wide KsText of size 8 in
// dark grey, made on first use of `text`.
//
// Make it with platform::create<KsButton>(x, y, text, onClick).
class KsButton : public KsTypedButton {
public:
    explicit KsButton(double X = 0, double Y = 0, std::optional<std::string> Text = std::nullopt,
                      Function OnClick = nullptr);
    ~KsButton() override;
    void afterConstruct() override;

    static void registerClass();

    void resetHelpers() override;

    // Makes the text label; a null text does nothing.
    virtual void initLabel(const std::optional<std::string>& text);
    // The label's text, or null without a label.
    virtual std::optional<std::string> get_text();
    virtual std::optional<std::string> set_text(const std::optional<std::string>& value);

    // The label as a text sprite (null when there is none or it is another kind of sprite).
    platform::Ref<KsText> textLabel() const;

private:
    std::optional<std::string> _initialText;
};

}  // namespace kestrel
