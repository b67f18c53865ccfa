/*
 * Exercises the reflection layer: classes registered by name through ClassInfo::define with
 * fields, accessor properties, methods, statics and constructors, then reached through Reflect
 * with Dynamic values. Writes convert the Dynamic to the member's C++ type, properties route
 * through getters and setters while setField goes to storage, and methods are called by name or
 * read back as bound functions. The tests also check member listing order, instance creation with
 * or without the set-up step, lookup for unregistered subclasses, enum definitions and member
 * pointers into a non-first base. The fixture registers both geometry classes before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/EnumValue.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Reflect.h"

using platform::ClassInfo;
using platform::Dynamic;
using platform::make;
using platform::Ref;
using platform::Reflect;

namespace {

// Registered below as "test.Facing" with its two names, so a Circle field of this type can be
// written from an Int.
enum class Facing { LEFT, RIGHT };

struct Shape : platform::Object {
    double x = 0;
    int hits = 0;
    std::string label = "shape";
    // A const member: registration accepts it but writes through reflection are refused.
    const int id = 7;
    // Static, so its value carries over between tests; StaticsAreReachedThroughTheClass changes it
    // to 4.
    static inline int count = 3;
    int setupRuns = 0;
    bool setUpSawOverride = false;

    // Set-up hook; setupRuns counts calls and setUpSawOverride records whether the virtual kind()
    // already dispatches to Circle at that point.
    void afterConstruct() override {
        ++setupRuns;
        setUpSawOverride = kind() == "circle";
    }
    virtual std::string kind() const { return "shape"; }
    // With dx 2 and times 3, x grows by 6 and the new x is returned.
    double move(double dx, int times) {
        x += dx * times;
        return x;
    }
    void hit() { ++hits; }
    static int twice(int v) { return 2 * v; }
};

struct Circle : Shape {
    Circle() = default;
    Circle(double r, std::string name) : _radius(r) { label = std::move(name); }
    std::string kind() const override { return "circle"; }
    double get_radius() const { return _radius; }
    // Negative radii are clamped to 0; setterRuns lets tests tell a setter write from a storage
    // write.
    double set_radius(double r) {
        ++setterRuns;
        return _radius = r < 0 ? 0 : r;
    }
    // With radius 2 this gives 3 * 2 * 2 = 12.
    double get_area() const { return 3 * _radius * _radius; }
    Facing facing = Facing::LEFT;
    Ref<Shape> partner;
    int setterRuns = 0;
    // Registered as the storage of the "radius" property, so setField reaches it directly.
    double _radius = 1;
};

struct Unrelated : platform::Object {};

// A class whose ordinary constructor does work that a blank instance must not.
struct Heavy : platform::Object {
    // The default constructor allocates a 100-element vector; createEmptyInstance leaves members
    // null, so it does not go through this constructor.
    Heavy() : members(std::make_unique<std::vector<int>>(100)) {}
    explicit Heavy(platform::BlankInstance) {}
    std::unique_ptr<std::vector<int>> members;
};

class Reflection : public ::testing::Test {
protected:
    void SetUp() override {
        // definePlain maps names to enumerators by position: LEFT is 0 and RIGHT 1.
        platform::EnumInfo::definePlain<Facing>("test.Facing", {"LEFT", "RIGHT"});
        // Members are reported by instanceMembers and Reflect::fields in the order registered
        // here. The {Dynamic(1)} after move is the default for its trailing parameter, times.
        ClassInfo::define<Shape>("test.geom.Shape")
            .field("x", &Shape::x)
            .field("hits", &Shape::hits)
            .field("label", &Shape::label)
            .field("id", &Shape::id)
            .method("move", &Shape::move, {Dynamic(1)})
            .method("hit", &Shape::hit)
            .method("kind", &Shape::kind)
            .staticField("count", &Shape::count)
            .staticMethod("twice", &Shape::twice);
        // parent<Shape>() links the classes so Circle inherits Shape's instance members; the
        // constructor default "unnamed" fills a missing second argument.
        ClassInfo::define<Circle>("test.geom.Circle")
            .parent<Shape>()
            .property("radius", &Circle::get_radius, &Circle::set_radius, &Circle::_radius)
            .property("area", &Circle::get_area)
            .field("facing", &Circle::facing)
            .field("partner", &Circle::partner)
            .constructor<double, std::string>({Dynamic("unnamed")});
    }
};

}  // namespace

TEST_F(Reflection, ReadsAndWritesGoThroughAccessors) {
    auto c = make<Circle>();
    Dynamic target(c);
    // setProperty goes through set_radius, which turns -5 into 0.
    EXPECT_TRUE(Reflect::setProperty(target, "radius", -5.0));
    EXPECT_EQ(c->get_radius(), 0);  // the setter clamped it
    EXPECT_EQ(c->setterRuns, 1);
    EXPECT_TRUE(Reflect::setField(target, "radius", -5.0));  // storage, no setter
    EXPECT_EQ(c->_radius, -5);
    EXPECT_EQ(c->setterRuns, 1);
    c->set_radius(2);
    // set_radius(2) makes the area 3 * 2 * 2 = 12, returned as a Float.
    EXPECT_EQ(Reflect::getProperty(target, "area"), Dynamic(12.0));
    EXPECT_FALSE(Reflect::setProperty(target, "area", 1.0));  // read-only
    EXPECT_FALSE(Reflect::setProperty(target, "id", 1));      // const field
    EXPECT_FALSE(Reflect::setProperty(target, "nothing", 1));
    // Reading an unknown name gives null rather than throwing, and a null target does the same.
    EXPECT_TRUE(Reflect::getProperty(target, "nothing").isNull());
    EXPECT_TRUE(Reflect::getProperty(Dynamic(), "x").isNull());
}

TEST_F(Reflection, WritesConvertToTheMemberType) {
    auto c = make<Circle>();
    Dynamic target(c);
    // Each case writes one value and reads it back to see how it was converted to the member's
    // type.
    const struct {
        const char* name;
        Dynamic written;
        Dynamic read;
    } cases[] = {
        {"hits", Dynamic("12abc"), Dynamic(12)},  // the integer at the start of the text
        {"hits", Dynamic("abc"), Dynamic(0)},
        {"hits", Dynamic(-3.9), Dynamic(-3)},  // Float to Int truncates
        {"x", Dynamic("2.5e1px"), Dynamic(25.0)},
        {"x", Dynamic("none"), Dynamic(0.0)},
        {"label", Dynamic(16.0), Dynamic("16")},
        {"label", Dynamic(), Dynamic("")},
        {"facing", Dynamic(1), Dynamic(platform::EnumInfo::resolve("test.Facing")->value(1))},
    };
    // Reusing the name c shadows the Circle handle inside the loop only; target still refers to
    // the Circle.
    for (const auto& c : cases) {
        EXPECT_TRUE(Reflect::setProperty(target, c.name, c.written)) << c.name;
        EXPECT_EQ(Reflect::getProperty(target, c.name), c.read)
            << c.name << " <- " << c.written.toString();
    }
    EXPECT_EQ(c->facing, Facing::RIGHT);
}

TEST_F(Reflection, WritingAnObjectOfAnotherClassRaisesInvalidCast) {
    Dynamic target(make<Circle>());
    // A Ref<Shape> field takes a Circle because Circle is registered as a subclass of Shape;
    // objects of other classes and arrays raise InvalidCast.
    EXPECT_TRUE(Reflect::setProperty(target, "partner", Dynamic(make<Circle>())));
    EXPECT_THROW(Reflect::setProperty(target, "partner", Dynamic(make<Unrelated>())),
                 platform::InvalidCast);
    EXPECT_THROW(Reflect::setProperty(target, "partner", Dynamic::array()), platform::InvalidCast);
}

TEST_F(Reflection, MethodsAreCalledByNameAndReadAsBoundFunctions) {
    auto c = make<Circle>();
    Dynamic target(c);
    // From x = 0: 0 + 2 * 3 = 6.
    EXPECT_EQ(Reflect::callMethod(target, "move", {2.0, 3}), Dynamic(6.0));
    EXPECT_EQ(Reflect::callMethod(target, "move", {1.0}), Dynamic(7.0));  // default times = 1
    EXPECT_EQ(Reflect::callMethod(target, "move", {}), Dynamic(7.0));     // dx arrives as null: 0
    // 7 + 1 * 2 = 9; the extra argument is ignored.
    EXPECT_EQ(Reflect::callMethod(target, "move", {1.0, 2, "extra"}), Dynamic(9.0));
    EXPECT_EQ(Reflect::callMethod(target, "kind", {}), Dynamic("circle"));  // the override runs

    // Reading a method name gives a function bound to this object.
    Dynamic hit = Reflect::getProperty(target, "hit");
    ASSERT_TRUE(hit.isFunction());
    hit.call();
    EXPECT_EQ(c->hits, 1);
    // Reflect::field gives an equal function: bound functions compare by object and method.
    EXPECT_EQ(hit, Reflect::field(target, "hit"));
    EXPECT_NE(hit, Reflect::getProperty(Dynamic(make<Circle>()), "hit"));
    EXPECT_NE(hit, Reflect::getProperty(target, "kind"));
    // Calling a field as a method raises InvalidCast.
    EXPECT_THROW(Reflect::callMethod(target, "x", {}), platform::InvalidCast);
}

TEST_F(Reflection, StaticsAreReachedThroughTheClass) {
    // Wrapping the ClassInfo itself in Dynamic makes Reflect address static members.
    Dynamic cls(ClassInfo::of<Shape>());
    EXPECT_EQ(Reflect::getProperty(cls, "count"), Dynamic(3));
    EXPECT_TRUE(Reflect::setProperty(cls, "count", 4));
    EXPECT_EQ(Shape::count, 4);
    EXPECT_EQ(Reflect::callMethod(cls, "twice", {21}), Dynamic(42));
    // Only static members are listed for the class: the field count and the method twice, in
    // registration order.
    EXPECT_EQ(Reflect::fields(cls), (std::vector<std::string>{"count", "twice"}));
    EXPECT_TRUE(
        Reflect::getProperty(Dynamic(ClassInfo::of<Circle>()), "count").isNull());  // not inherited
}

TEST_F(Reflection, ListsOwnThenInheritedMembers) {
    const ClassInfo* circle = ClassInfo::of<Circle>();
    // Circle's own members come first in registration order, then Shape's; properties and methods
    // are included.
    EXPECT_EQ(circle->instanceMembers(),
              (std::vector<std::string>{"radius", "area", "facing", "partner", "x", "hits", "label",
                                        "id", "move", "hit", "kind"}));
    // instanceFields holds stored fields only, inherited ones first, with no properties or
    // methods.
    EXPECT_EQ(circle->instanceFields(),
              (std::vector<std::string>{"x", "hits", "label", "id", "facing", "partner"}));
    EXPECT_EQ(circle->parent(), ClassInfo::of<Shape>());
    EXPECT_TRUE(circle->isSubclassOf(ClassInfo::of<Shape>()));
    // The subclass relation runs one way only.
    EXPECT_FALSE(ClassInfo::of<Shape>()->isSubclassOf(circle));
}

TEST_F(Reflection, RegistryResolvesNamesAndCreatesInstances) {
    const ClassInfo* cls = ClassInfo::resolve("test.geom.Circle");
    ASSERT_EQ(cls, ClassInfo::of<Circle>());
    // shortName drops the package path.
    EXPECT_EQ(cls->shortName(), "Circle");
    EXPECT_EQ(ClassInfo::resolve("test.geom.Nothing"), nullptr);

    // With only the radius given, the name comes from the registered default "unnamed".
    Ref<Circle> made = cls->createInstance({2.0}).as<Circle>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->get_radius(), 2);
    EXPECT_EQ(made->label, "unnamed");
    // createInstance runs afterConstruct once, after construction finished, so kind() already
    // reports "circle".
    EXPECT_EQ(made->setupRuns, 1);
    EXPECT_TRUE(made->setUpSawOverride);  // the set-up step reaches overrides

    // createEmptyInstance skips the set-up step, so setupRuns stays 0.
    Ref<Shape> empty = ClassInfo::of<Shape>()->createEmptyInstance().as<Shape>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->setupRuns, 0);
    EXPECT_EQ(ClassInfo::of(*made), cls);

    // Heavy is registered with no members; the two creation paths still differ in which
    // constructor they use.
    ClassInfo::define<Heavy>("test.Heavy");
    EXPECT_EQ(ClassInfo::of<Heavy>()->createEmptyInstance().as<Heavy>()->members, nullptr);
    EXPECT_NE(ClassInfo::of<Heavy>()->createInstance().as<Heavy>()->members, nullptr);
    // An object's default text is its registered full name.
    EXPECT_EQ(made->toString(), "test.geom.Circle");
}

TEST_F(Reflection, UnregisteredSubclassesUseTheirNearestRegisteredClass) {
    // Ring is never registered, so lookups walk up to Circle, the nearest registered base, and its
    // members work on a Ring.
    struct Ring : Circle {};
    auto ring = make<Ring>();
    EXPECT_EQ(ClassInfo::of(*ring), ClassInfo::of<Circle>());
    EXPECT_EQ(Reflect::getProperty(Dynamic(ring), "radius"), Dynamic(1.0));
    // A class with no registered ancestor has no ClassInfo.
    EXPECT_EQ(ClassInfo::of(*make<Unrelated>()), nullptr);
}

namespace {
struct Button : platform::Object {
    // A typed callback field; reflection converts between it and a DynamicFunction in both
    // directions.
    platform::Callback<int(int)> onClick;
    std::vector<int> values;
};
}  // namespace

TEST(ReflectionConversions, CallbacksAndSequencesCrossTheDynamicBoundary) {
    ClassInfo::define<Button>("test.ui.Button")
        .field("onClick", &Button::onClick)
        .field("values", &Button::values);
    auto button = make<Button>();
    Dynamic target(button);
    button->onClick = [](int v) { return v + 1; };
    Dynamic read = Reflect::getProperty(target, "onClick");
    ASSERT_TRUE(read.isFunction());
    // The text "41" is converted to int 41 before the callback runs, giving 42.
    EXPECT_EQ(read.call({"41"}), Dynamic(42));  // arguments convert to the parameter types

    platform::DynamicFunction twice = [](const std::vector<Dynamic>& args) {
        return Dynamic(args.at(0).toInt() * 2);
    };
    // A DynamicFunction written into the typed field is wrapped so the C++ call onClick(5) passes
    // 5 in and converts the Int result back: 10.
    EXPECT_TRUE(Reflect::setProperty(target, "onClick", Dynamic(twice)));
    EXPECT_EQ(button->onClick(5), 10);
    // A non-function value cannot become a callback.
    EXPECT_THROW(Reflect::setProperty(target, "onClick", Dynamic(3)), platform::InvalidCast);

    // Each element converts separately: 2.9 truncates to 2 and "3" parses to 3.
    EXPECT_TRUE(Reflect::setProperty(target, "values", Dynamic::array({1, 2.9, "3"})));
    EXPECT_EQ(button->values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Reflect::getProperty(target, "values").toString(), "[1,2,3]");
}

namespace {
// A plain base that is not the first: its members sit at an offset inside the registered
// class, and pointers to its member functions carry that adjustment.
struct Padding {
    double pad[3] = {};
    virtual ~Padding() = default;
};
struct Score {
    int points = 0;
    virtual int add(int n) { return points += n; }
    int get_doubled() const { return points * 2; }
    void set_doubled(int v) { points = v / 2; }
};
// Score follows Padding, so pointers to Score's members need the offset adjustment described
// above.
struct Scoreboard : platform::Object, Padding, Score {
    int add(int n) override { return Score::add(10 * n); }  // reached through Score's pointer
};
int gLevel = 1;
int levelNow() { return gLevel; }
void setLevel(int v) { gLevel = v; }
}  // namespace

TEST(ReflectionBases, MembersOfAnotherBaseAndStaticsFromFunctions) {
    // Members are registered with pointers to Score, not to Scoreboard.
    ClassInfo::define<Scoreboard>("test.Scoreboard")
        .field("points", &Score::points)
        .property("doubled", &Score::get_doubled, &Score::set_doubled)
        .method("add", &Score::add)
        .staticProperty("level", &levelNow, &setLevel)
        .staticProperty("levelName", [] { return "level " + std::to_string(gLevel); });
    auto board = make<Scoreboard>();
    Dynamic target(board);
    // "2" becomes 2, the override multiplies it by 10 and Score::add adds 20 to points 0,
    // returning 20.
    EXPECT_EQ(Reflect::callMethod(target, "add", {"2"}), Dynamic(20));  // the override ran
    EXPECT_TRUE(Reflect::setProperty(target, "points", 7));
    EXPECT_EQ(board->points, 7);
    EXPECT_EQ(Reflect::getProperty(target, "doubled"), Dynamic(14));
    // set_doubled(30) stores 30 / 2 = 15.
    EXPECT_TRUE(Reflect::setProperty(target, "doubled", 30));
    EXPECT_EQ(Reflect::getProperty(target, "points"), Dynamic(15));

    Dynamic cls(ClassInfo::of<Scoreboard>());
    // The Float 4.0 is converted to int for setLevel.
    EXPECT_TRUE(Reflect::setProperty(cls, "level", 4.0));
    EXPECT_EQ(gLevel, 4);
    EXPECT_EQ(Reflect::getProperty(cls, "level"), Dynamic(4));
    EXPECT_EQ(Reflect::getProperty(cls, "levelName"), Dynamic("level 4"));
    EXPECT_FALSE(Reflect::setProperty(cls, "levelName", "x"));  // no setter: read-only
}

TEST(ClassNames, GenericCopiesJoinTheOperationAndTheElementType) {
    // Dots in the element type become underscores, as the second case shows.
    EXPECT_EQ(ClassInfo::genericName("setLength", "Int"), "setLength_Int");
    EXPECT_EQ(ClassInfo::genericName("get", "kestrel.math.KsPoint"), "get_kestrel_math_KsPoint");
}

TEST(Enumerations, ConstructorsByNameAndIndex) {
    // Each pair is a constructor name and its argument count; BAR and USER take one argument,
    // IMAGE none.
    auto& kind =
        platform::EnumInfo::define("test.FrameKind", {{"IMAGE", 0}, {"BAR", 1}, {"USER", 1}});
    EXPECT_EQ(platform::EnumInfo::resolve("test.FrameKind"), &kind);
    // Plain constructors are one shared value: identity and value equality agree.
    EXPECT_EQ(Dynamic(kind.create("IMAGE")), Dynamic(kind.createByIndex(0)));
    // A constructor with arguments makes a new value each time.
    Ref<platform::EnumValue> bar1 = kind.create("BAR", {1});
    Ref<platform::EnumValue> bar1again = kind.createByIndex(1, {1});
    EXPECT_NE(Dynamic(bar1), Dynamic(bar1again));  // identity
    EXPECT_TRUE(bar1->equals(*bar1again));         // value
    EXPECT_FALSE(bar1->equals(*kind.create("BAR", {2})));
    // Text is the constructor name, with arguments in parentheses when there are any.
    EXPECT_EQ(bar1->toString(), "BAR(1)");
    EXPECT_EQ(Dynamic(kind.create("IMAGE")).toString(), "IMAGE");

    // Unknown names and wrong argument counts each raise a platform::Error with the fixed message
    // listed.
    const struct {
        const char* ctor;
        std::vector<Dynamic> args;
        const char* error;
    } failures[] = {{"NOPE", {}, "Invalid constructor"},
                    {"BAR", {}, "Invalid Arg Count"},
                    {"IMAGE", {1}, "Invalid Arg Count"}};
    for (const auto& f : failures) {
        try {
            kind.create(f.ctor, f.args);
            ADD_FAILURE() << f.ctor;
        } catch (const platform::Error& e) {
            EXPECT_STREQ(e.what(), f.error);
        }
    }
    // Three constructors give indexes 0 to 2 only.
    EXPECT_THROW(kind.createByIndex(3), platform::Error);
}

TEST(Enumerations, QualifiedTextShowsTheTypeName) {
    // qualifiedText() makes values print with the short type name in front.
    auto& axes = platform::EnumInfo::definePlain("test.input.KsAxes", {"X", "Y"}).qualifiedText();
    EXPECT_EQ(axes.value(1)->toString(), "KsAxes.Y");
}
