/*
 * Checks that TextFormat and TextField can be read, written and built through the runtime's
 * by-name access: Reflect properties and methods, and ClassInfo constructors. The display is
 * booted once for the whole suite before any test uses these classes.
 */
#include <gtest/gtest.h>

#include "TextTestFonts.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Reflect.h"
#include "support/DisplayBoot.h"

using platform::ClassInfo;
using platform::Dynamic;
using platform::make;
using platform::Reflect;
using platform::Ref;
using platform::TextField;
using platform::TextFormat;

namespace {

class TextByNameTest : public text_test::FontFixture {
protected:
    // This runs once before the first test of the suite.
    static void SetUpTestSuite() { testsupport::bootDisplayForTests(); }
};

TEST_F(TextByNameTest, FormatPropertiesReadNullWhileUnsetAndUnsetWhenNullIsWritten) {
    auto format = make<TextFormat>();
    Dynamic target(format);
    EXPECT_TRUE(Reflect::getProperty(target, "size").isNull());
    EXPECT_TRUE(Reflect::setProperty(target, "size", 14.0));
    EXPECT_EQ(*format->size, 14);
    // Writing a null Dynamic clears the optional field rather than storing a value.
    EXPECT_TRUE(Reflect::setProperty(target, "size", Dynamic()));
    EXPECT_FALSE(format->size.has_value());
    // Constructor arguments go in by position, font then size; every field not passed stays unset.
    auto made = ClassInfo::resolve("platform.display.TextFormat")
                    ->createInstance({Dynamic("Arial"), Dynamic(12)});
    auto* f = dynamic_cast<TextFormat*>(made.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(*f->font, "Arial");
    EXPECT_EQ(*f->size, 12);
    EXPECT_FALSE(f->color.has_value());
}

TEST_F(TextByNameTest, FieldPropertiesGoThroughTheAccessors) {
    auto field = make<TextField>();
    Dynamic target(field);
    EXPECT_TRUE(Reflect::setProperty(target, "text", Dynamic("abc")));
    EXPECT_EQ(field->get_text(), "abc");
    // length and numLines are not stored fields; their values come from the field's text through
    // its getters.
    EXPECT_EQ(Reflect::getProperty(target, "length"), Dynamic(3));
    EXPECT_EQ(Reflect::getProperty(target, "numLines"), Dynamic(1));
    EXPECT_EQ(Reflect::getProperty(target, "scrollV"), Dynamic(1));
    Reflect::callMethod(target, "setSelection", {Dynamic(1), Dynamic(2)});
    EXPECT_EQ(field->get_selectionBeginIndex(), 1);
}

}  // namespace
