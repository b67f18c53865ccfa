#pragma once

#include <string>

#include "engine/math/util/IKsDestroyable.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Event;
class TextField;
class TextFormat;
}  // namespace platform

namespace kestrel {

// One line of a watch window: a name cell and a value cell. The line shows a field of an
// object (or a static field of a class), refreshed every frame and editable in place, or a
// quick-watch value that the program pushes in by hand.
class WatchEntry : public platform::Object, public IKsDestroyable {
public:
    static constexpr int WHITE = 0xFFFFFF;
    static constexpr int QUICK_WATCH_COLOR = 0xA5F1ED;
    static constexpr int BLACK = 0x000000;
    static constexpr int ENTER_KEY = 13;
    static constexpr int TAB_KEY = 9;
    static constexpr int ESCAPE_KEY = 27;

    // `object` and `field` null with a `custom` name: a quick-watch line. Otherwise `field` is
    // a dotted path walked from `object`; the line keeps the object reached and the last part.
    WatchEntry(double y, double nameWidth, double valueWidth, const platform::Dynamic& object,
               const platform::Dynamic& field, const platform::Dynamic& custom);

    static void registerClass();

    // The holder of the watched field: an object, or a class for a static field.
    platform::Dynamic object;
    // The watched field's name (String); null for a quick watch and after a failed path.
    platform::Dynamic field;
    // The display name given by the caller (String), or null.
    platform::Dynamic custom;
    platform::Ref<platform::TextField> nameDisplay;
    platform::Ref<platform::TextField> valueDisplay;
    bool editing = false;
    // The field's value when the edit began; Escape puts its text back.
    platform::Dynamic oldValue;
    platform::Ref<platform::TextFormat> _whiteText;
    platform::Ref<platform::TextFormat> _blackText;
    bool quickWatch = false;

    void destroy() override;
    virtual void setY(double y);
    virtual void updateWidth(double nameWidth, double valueWidth);
    // Shows the field's current value; false (nothing done) while editing or for a quick watch.
    virtual bool updateValue();
    virtual void onMouseUp(platform::Event* event);
    virtual void onKeyUp(platform::Event* event);
    virtual void cancel();
    virtual void submit();
    virtual void doneEditing();
    std::string toString() const override;

private:
    void walkPath(const platform::Dynamic& start, const std::string& path);
    platform::Dynamic currentValue() const;
    void writeValue(const std::string& text);
};

}  // namespace kestrel
