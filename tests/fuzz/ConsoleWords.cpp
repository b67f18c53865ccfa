/*
 * Builds the console's vocabulary from the class registry and the console's command table: the
 * creatable classes that are or derive from the object and state bases, the hub class's static
 * names, and every command alias. Each object class's methods are kept per class and merged into
 * one list. The command, static and operation lists pass through sets, so they come sorted and
 * without duplicates.
 */
#include "tests/fuzz/ConsoleWords.h"

#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/core/KsState.h"
#include "engine/debug/CommandEntry.h"
#include "engine/debug/Console.h"
#include "platform/runtime/ClassInfo.h"

namespace {

using platform::ClassInfo;

// The names of the classes registered with a factory that are the base or derive from it.
std::vector<std::string> creatableClasses(const ClassInfo* base) {
    std::vector<std::string> names;
    for (const std::string& name : ClassInfo::names()) {
        const ClassInfo* cls = ClassInfo::resolve(name);
        // A name may resolve to null or to a class with no factory; both are skipped, and the base
        // itself counts.
        if (cls && cls->canCreate() && (cls == base || cls->isSubclassOf(base)))
            names.push_back(name);
    }
    return names;
}

std::vector<std::string> methodsOf(const ClassInfo& cls) {
    std::vector<std::string> methods;
    for (const std::string& name : cls.instanceMembers()) {
        const ClassInfo::Member* member = cls.findMember(name);
        // Only methods count; members of other kinds are left out.
        if (member && member->kind == ClassInfo::MemberKind::Method) methods.push_back(name);
    }
    return methods;
}

// A std::set iterates in order, so the vector comes out sorted.
std::vector<std::string> sorted(const std::set<std::string>& words) {
    return std::vector<std::string>(words.begin(), words.end());
}

std::set<std::string> staticNamesOf(const ClassInfo& cls) {
    const std::vector<std::string> names = cls.staticNames();
    return std::set<std::string>(names.begin(), names.end());
}

}  // namespace

ConsoleWords::ConsoleWords(const kestrel::Console& console)
    : objectClasses(creatableClasses(ClassInfo::of<kestrel::KsObject>())),
      stateClasses(creatableClasses(ClassInfo::of<kestrel::KsState>())),
      hubStatics(sorted(staticNamesOf(*ClassInfo::of<kestrel::KsG>()))) {
    std::set<std::string> aliases;
    for (const auto& command : console.commands) {
        // Null entries are skipped, and an alias that several commands share is kept once.
        if (command) aliases.insert(command->aliases.begin(), command->aliases.end());
    }
    commands = sorted(aliases);
    std::set<std::string> all;
    for (const std::string& name : objectClasses) {
        // The dereference relies on creatableClasses having kept only names that resolved.
        const std::vector<std::string> methods = methodsOf(*ClassInfo::resolve(name));
        operationsOf[name] = methods;
        all.insert(methods.begin(), methods.end());
    }
    operations = sorted(all);
}
