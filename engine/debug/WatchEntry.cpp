/*
 * Builds and runs one watch line. The constructor walks the dotted path to the field's holder,
 * sets up a name cell and a value cell, and updateWidth fills in the name; updateValue then
 * rereads the field through reflection each time it is called. On a line that is not a quick
 * watch, a mouse release on the value cell starts an edit: the cell takes input as black text on
 * white, and the game's keys are switched off. Enter or Tab goes through submit and writeValue,
 * Escape goes through cancel, and both end in doneEditing, which restores the display cell and the
 * keys. Getter and setter failures are caught and are either logged or shown as no value.
 */
#include "engine/debug/WatchEntry.h"

#include <cmath>
#include <exception>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/debug/ConsoleUtil.h"
#include "engine/debug/LogStyle.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/math/KsPoint.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"
#include "engine/system/KsAssets.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/text/TextField.h"
#include "platform/display/text/TextFieldType.h"
#include "platform/display/text/TextFormat.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/NumberParse.h"
#include "platform/runtime/Reflect.h"

namespace kestrel {

using platform::Dynamic;
using platform::EventListener;
using platform::Reflect;
using platform::Ref;

namespace {

constexpr double FONT_SIZE = 12;
constexpr double VALUE_HEIGHT = 20;
// Narrower name cells show the field name alone, without its class.
constexpr double CLASS_NAME_MIN_WIDTH = 120;

// Each cell's format uses the debugger font at FONT_SIZE in the given color, and each call makes a
// new format, so every line holds its own pair.
Ref<platform::TextFormat> debuggerFormat(int color) {
    return platform::make<platform::TextFormat>(KsAssets::FONT_DEBUGGER, FONT_SIZE, color);
}

// Splits at every occurrence of the separator and keeps empty parts: "a.b" gives {"a", "b"}, "a."
// gives {"a", ""}, and text without the separator comes back whole as a single part.
std::vector<std::string> splitAt(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos;
         start = at + separator.size(), at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A coordinate of a point's text form such as "(x: 12" or "y: 34)": the number after the
// three leading characters; NaN when the part is too short or holds no number.
double coordinateOf(const std::vector<std::string>& parts, std::size_t index) {
    // The size check keeps substr(3) in range. A part of exactly three characters leaves empty
    // text to parse.
    if (index >= parts.size() || parts[index].size() < 3) return std::nan("");
    return platform::NumberParse::parseFloat(std::string_view(parts[index]).substr(3));
}

}  // namespace

WatchEntry::WatchEntry(double y, double nameWidth, double valueWidth, const Dynamic& object,
                       const Dynamic& field, const Dynamic& custom) {
    editing = false;
    // A line is a quick watch only when the holder and the path are both null and a display name
    // is given. In every other case the path is walked, and a display name only replaces the name
    // text.
    quickWatch = object.isNull() && field.isNull() && !custom.isNull();
    this->custom = custom;
    if (!quickWatch) walkPath(object, field.toString());

    // Quick-watch lines draw in their own color. _blackText is used only while a value is being
    // edited.
    _whiteText = debuggerFormat(quickWatch ? QUICK_WATCH_COLOR : WHITE);
    _blackText = debuggerFormat(BLACK);

    nameDisplay = platform::make<platform::TextField>();
    nameDisplay->set_y(y);
    nameDisplay->set_multiline(false);
    nameDisplay->set_selectable(true);
    nameDisplay->set_embedFonts(true);
    nameDisplay->set_defaultTextFormat(_whiteText);

    valueDisplay = platform::make<platform::TextField>();
    valueDisplay->set_y(y);
    valueDisplay->set_height(VALUE_HEIGHT);
    valueDisplay->set_multiline(false);
    valueDisplay->set_selectable(true);
    valueDisplay->set_doubleClickEnabled(true);
    // A quick-watch line is never edited.
    if (!quickWatch) {
        valueDisplay->addEventListener(platform::KeyboardEvent::KEY_UP,
                                       EventListener::bindWeak(this, &WatchEntry::onKeyUp));
        valueDisplay->addEventListener(platform::MouseEvent::MOUSE_UP,
                                       EventListener::bindWeak(this, &WatchEntry::onMouseUp));
    }
    valueDisplay->set_background(false);
    // The background stays hidden until an edit turns it on, so an edited cell shows black text on
    // white.
    valueDisplay->set_backgroundColor(WHITE);
    valueDisplay->set_embedFonts(true);
    valueDisplay->set_defaultTextFormat(_whiteText);

    // This fills the name cell. The value cell stays empty until the first updateValue.
    updateWidth(nameWidth, valueWidth);
}

// Reads each part from the previous result. For "pos.x" from a player it reads player.pos, then
// reads pos.x only to check that it exists, and keeps object = pos, field = "x". The last value
// read is dropped because the line rereads it every frame.
void WatchEntry::walkPath(const Dynamic& start, const std::string& path) {
    Dynamic current = start;
    std::vector<std::string> parts = splitAt(path, ".");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Dynamic value;
        try {
            value = Reflect::getProperty(current, parts[i]);
        } catch (const std::exception&) {
            if (KsG::log) {
                KsG::log->advanced(
                    Dynamic::array({Dynamic("Watch: " + current.toString() +
                                            " does not have a field '" + parts[i] + "'")}),
                    LogStyle::ERROR, true);
            }
            // After a failed read the line keeps the holder reached so far but no field.
            // currentValue then yields null, and updateWidth leaves the name cell empty unless a
            // display name was given.
            object = current;
            field = nullptr;
            return;
        }
        if (i + 1 < parts.size()) current = value;
    }
    object = current;
    field = Dynamic(parts.back());
}

void WatchEntry::setY(double y) {
    nameDisplay->set_y(y);
    valueDisplay->set_y(y);
}

void WatchEntry::updateWidth(double nameWidth, double valueWidth) {
    nameDisplay->set_width(nameWidth);
    valueDisplay->set_width(valueWidth);
    // A display name wins over the field name. With a name width of 150, the text is the holder's
    // short class name, a dot and the field; at 120 or less only the field shows.
    if (!custom.isNull()) {
        nameDisplay->set_text(custom.toString());
    } else if (!field.isNull()) {
        std::string text;
        if (nameWidth > CLASS_NAME_MIN_WIDTH) text = ConsoleUtil::shortClassName(object) + ".";
        nameDisplay->set_text(text + field.toString());
    }
}

Dynamic WatchEntry::currentValue() const {
    // A line whose path failed gives null instead of throwing. A getter that throws still throws
    // here, and every caller in this file catches it.
    if (object.isNull() || field.isNull()) return nullptr;
    return Reflect::getProperty(object, field.toString());
}

bool WatchEntry::updateValue() {
    // Skipping a line that is being edited keeps the user's typing from being overwritten every
    // frame. The false result tells the window that the line did not refresh.
    if (editing || quickWatch) return false;
    Dynamic value;
    try {
        value = currentValue();
    } catch (const std::exception&) {
        // A getter that fails shows as no value; the game goes on.
    }
    valueDisplay->set_text(value.toString());
    return true;
}

void WatchEntry::onMouseUp(platform::Event*) {
    // Every release on the cell runs this, including releases during an edit, which read oldValue
    // from the field again.
    editing = true;
    // Typing must not reach the game while a value is edited.
    if (KsG::keys) KsG::keys->enabled = false;
    try {
        oldValue = currentValue();
    } catch (const std::exception&) {
        oldValue = nullptr;
    }
    // The cell becomes typeable, with black text on the white background set in the constructor.
    valueDisplay->set_type(platform::TextFieldType::INPUT);
    valueDisplay->setTextFormat(_blackText);
    valueDisplay->set_background(true);
}

void WatchEntry::onKeyUp(platform::Event* event) {
    // Listeners receive a base Event. Anything that is not a keyboard event is ignored, and so is
    // every key other than Enter, Tab and Escape.
    auto* key = dynamic_cast<platform::KeyboardEvent*>(event);
    if (!key) return;
    if (key->keyCode == ENTER_KEY || key->keyCode == TAB_KEY) {
        submit();
    } else if (key->keyCode == ESCAPE_KEY) {
        cancel();
    }
}

void WatchEntry::cancel() {
    // Only the cell's text goes back. The field was never written, so nothing in the game is
    // undone.
    valueDisplay->set_text(oldValue.toString());
    doneEditing();
}

void WatchEntry::submit() {
    try {
        // The field is written only here. Typing before this point changes only the cell.
        writeValue(valueDisplay->get_text());
    } catch (const std::exception& failure) {
        // A setter that refuses the text must not end the program.
        logConsoleError("Watch: could not set '" + field.toString() + "': " + failure.what());
    }
    // This runs after success and after failure alike, so the game's keys always come back on.
    doneEditing();
}

void WatchEntry::writeValue(const std::string& text) {
    if (object.isNull() || field.isNull()) return;
    Dynamic current = currentValue();
    // A point is changed in place rather than replaced. For "(x: 12 | y: 34)", splitting at " |"
    // gives part 0 "(x: 12", read from " 12"; splitting at "| " gives part 1 "y: 34)", read from "
    // 34)". A coordinate that does not parse keeps its old value.
    if (current.isObject() && current.as<KsPoint>()) {
        // The point's own text form, "(x: 12 | y: 34)": each coordinate that reads as a
        // number goes straight into the point.
        double x = coordinateOf(splitAt(text, " |"), 0);
        double y = coordinateOf(splitAt(text, "| "), 1);
        if (!std::isnan(x)) Reflect::setField(current, "x", Dynamic(x));
        if (!std::isnan(y)) Reflect::setField(current, "y", Dynamic(y));
        return;
    }
    // Any other field gets the raw text. If setProperty throws, submit catches and logs it.
    Reflect::setProperty(object, field.toString(), Dynamic(text));
}

void WatchEntry::doneEditing() {
    // Turns the cell back into a read-only display. Both the current format and the default format
    // are reset, so later text is drawn white as well.
    valueDisplay->set_type(platform::TextFieldType::DYNAMIC);
    valueDisplay->setTextFormat(_whiteText);
    valueDisplay->set_defaultTextFormat(_whiteText);
    valueDisplay->set_background(false);
    editing = false;
    // Undoes the key switch-off made in onMouseUp.
    if (KsG::keys) KsG::keys->enabled = true;
}

// Lets go of every held value and cell. The listeners are removed only while valueDisplay is still
// set, so a second destroy does nothing more.
void WatchEntry::destroy() {
    object = nullptr;
    oldValue = nullptr;
    nameDisplay = nullptr;
    field = nullptr;
    custom = nullptr;
    if (valueDisplay) {
        valueDisplay->removeEventListener(platform::KeyboardEvent::KEY_UP,
                                          EventListener::bindWeak(this, &WatchEntry::onKeyUp));
        valueDisplay->removeEventListener(platform::MouseEvent::MOUSE_UP,
                                          EventListener::bindWeak(this, &WatchEntry::onMouseUp));
        valueDisplay = nullptr;
    }
}

// A debug form of the line: the holder's short class name and the field name.
std::string WatchEntry::toString() const {
    return KsStringUtil::getDebugString(
        {LabelValuePair::weak("object", Dynamic(ConsoleUtil::shortClassName(object))),
         LabelValuePair::weak("field", field)});
}

// Exposes the fields, the public methods and the six-argument constructor to reflection under the
// given class name. walkPath, currentValue and writeValue stay unregistered.
void WatchEntry::registerClass() {
    using W = WatchEntry;
    platform::ClassInfo::define<W>("kestrel.system.debug.WatchEntry")
        .field("object", &W::object)
        .field("field", &W::field)
        .field("custom", &W::custom)
        .field("nameDisplay", &W::nameDisplay)
        .field("valueDisplay", &W::valueDisplay)
        .field("editing", &W::editing)
        .field("oldValue", &W::oldValue)
        .field("_whiteText", &W::_whiteText)
        .field("_blackText", &W::_blackText)
        .field("quickWatch", &W::quickWatch)
        .method("destroy", &W::destroy)
        .method("setY", &W::setY)
        .method("updateWidth", &W::updateWidth)
        .method("updateValue", &W::updateValue)
        .method("onMouseUp", &W::onMouseUp)
        .method("onKeyUp", &W::onKeyUp)
        .method("cancel", &W::cancel)
        .method("submit", &W::submit)
        .method("doneEditing", &W::doneEditing)
        .method("toString", &W::toString)
        .constructor<double, double, double, Dynamic, Dynamic, Dynamic>();
}

}  // namespace kestrel
