#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleFixture.h"
#include "engine/core/KsBasic.h"
#include "engine/core/KsObject.h"
#include "platform/runtime/ClassInfo.h"

namespace {

using kestrel::KsG;
using platform::ClassInfo;

// The console's line for a failure raised inside a called operation.
constexpr std::string_view CALL_FAILED = "E:Console: 'call' failed: ";
const std::string NULL_ACCESS = std::string(CALL_FAILED) + "Null Object Reference";

// Operations the sweep does not call, with the reason. An empty class name matches every class.
struct Exclusion {
    const char* className;
    const char* operation;
    const char* reason;
};
// clang-format off
constexpr Exclusion EXCLUDED[] = {
    {"", "destroy", "called once, between the two rounds, by the sweep itself"},
};
// clang-format on

bool excluded(const ClassInfo& cls, const std::string& operation) {
    return std::any_of(std::begin(EXCLUDED), std::end(EXCLUDED), [&](const Exclusion& entry) {
        return entry.operation == operation &&
               (std::string_view(entry.className).empty() || entry.className == cls.name());
    });
}

// Every operation callable by name on an instance of the class, own and inherited.
std::vector<std::string> operationsOf(const ClassInfo& cls) {
    std::vector<std::string> operations;
    for (const std::string& name : cls.instanceMembers()) {
        const ClassInfo::Member* member = cls.findMember(name);
        if (member && member->kind == ClassInfo::MemberKind::Method && !excluded(cls, name))
            operations.push_back(name);
    }
    return operations;
}

// The classes that the console's `create` makes: registered with a factory, and objects.
std::vector<const ClassInfo*> creatableObjectClasses() {
    const ClassInfo* object = ClassInfo::of<kestrel::KsObject>();
    std::vector<const ClassInfo*> classes;
    for (const std::string& name : ClassInfo::names()) {
        const ClassInfo* cls = ClassInfo::resolve(name);
        if (cls && cls->canCreate() && cls->isSubclassOf(object)) classes.push_back(cls);
    }
    return classes;
}

long errorLines(const std::vector<std::string>& lines) {
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.rfind("E:", 0) == 0; });
}

class CallSweepTest : public consoletest::SmallGameConsoleTest {
protected:
    // Creates an instance with the console; answers its alias, or "" when it was refused.
    std::string create(const std::string& className) {
        const std::size_t before = console().objectStack.size();
        runAndStep("create " + className + " false", 1);
        const std::size_t after = console().objectStack.size();
        return after > before ? std::to_string(after) : "";
    }
};

// The lines from the report: each reaches a destroyed sprite's released parts.
struct Sequence {
    std::vector<std::string> lines;
    int framesBeforeLast;
};

class DestroyedSpriteTest : public CallSweepTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(DestroyedSpriteTest, CallFailsWithOneErrorLineAndTheGameGoesOn) {
    const Sequence& sequence = GetParam();
    for (std::size_t i = 0; i + 1 < sequence.lines.size(); ++i) runAndStep(sequence.lines[i]);
    headless().frames(sequence.framesBeforeLast);
    EXPECT_EQ(run(sequence.lines.back()), std::vector<std::string>{NULL_ACCESS});
    headless().frames(3);
    // The console and the game still work.
    EXPECT_EQ(run("resetState"), (std::vector<std::string>{"C:resetState: State has been reset"}));
    headless().frames(2);
    EXPECT_EQ(create("kestrel.KsSprite"), "2");
}

INSTANTIATE_TEST_SUITE_P(
    ReportedLines, DestroyedSpriteTest,
    ::testing::Values(Sequence{{"create kestrel.KsSprite", "call 1.destroy", "call 1.update"}, 0},
                      Sequence{{"create kestrel.KsSprite", "resetState", "call 1.update"}, 3},
                      Sequence{{"create kestrel.KsSprite", "switchState kestrel.KsState",
                                "call 1.makeGraphic 4 4"},
                               3},
                      Sequence{{"create kestrel.KsSprite", "rs", "call 1.drawFrame"}, 3}));

// A destroyed sprite brought back with revive (or its exists setter) stays out of the state's
// walks: the frames after it go on instead of reaching its released parts.
TEST_F(CallSweepTest, DestroyedSpriteCannotBeRevivedIntoTheFrames) {
    ASSERT_EQ(create("kestrel.KsSprite"), "1");
    runAndStep("call 1.destroy");
    EXPECT_EQ(runAndStep("call 1.revive", 4),
              std::vector<std::string>{"C:call: Called '1.revive()'"});
    runAndStep("set 1.exists true", 4);
    EXPECT_FALSE(console().objectStack[0].cast<kestrel::KsBasic>()->exists);
    EXPECT_FALSE(create("kestrel.KsSprite").empty());
}

// Every operation of every class the console can create, called with no words (so missing
// arguments arrive as null) on a live instance, then again once it is destroyed: the program
// survives, the game keeps running frames, and a failure is the console's one error line.
TEST_F(CallSweepTest, EveryOperationOfEveryCreatableClassBeforeAndAfterDestroy) {
    const std::vector<const ClassInfo*> classes = creatableObjectClasses();
    ASSERT_GE(classes.size(), 5u);
    int made = 0;
    int calls = 0;
    int nullAccesses = 0;
    for (const ClassInfo* cls : classes) {
        SCOPED_TRACE(cls->name());
        const std::string alias = create(cls->name());
        // A class whose constructor needs arguments is refused (with its error line): nothing
        // of it can be reached by name.
        if (alias.empty()) continue;
        ++made;
        const std::vector<std::string> operations = operationsOf(*cls);
        for (const char* round : {"live", "destroyed"}) {
            for (const std::string& operation : operations) {
                const std::string line = "call " + alias + "." + operation;
                SCOPED_TRACE(line + " (" + round + ")");
                const std::vector<std::string> lines = runAndStep(line, 1);
                ++calls;
                EXPECT_LE(errorLines(lines), 1) << ::testing::PrintToString(lines);
                if (std::find(lines.begin(), lines.end(), NULL_ACCESS) != lines.end())
                    ++nullAccesses;
            }
            runAndStep("call " + alias + ".destroy", 1);
        }
    }
    EXPECT_GT(made, 5);
    EXPECT_GT(calls, 500);
    EXPECT_GT(nullAccesses, 20) << "destroyed objects were reached through null references";
    // The console and the game still answer afterwards.
    EXPECT_EQ(run("resetState"), (std::vector<std::string>{"C:resetState: State has been reset"}));
    headless().frames(3);
    EXPECT_FALSE(create("kestrel.KsSprite").empty());
}

}  // namespace
