/*
 * Reads, writes, lists and calls the named members of a Dynamic value, choosing the route by the
 * value's kind. Anonymous objects use their own fields, arrays and strings answer only "length",
 * classes use their registered static members, and objects use their runtime class's ClassInfo.
 * read and write take a plain flag: field and setField pass true and prefer a member's plain
 * getter or setter, while getProperty and setProperty pass false. Methods read as function values
 * bound to their object.
 */
#include "platform/runtime/Reflect.h"

#include "platform/runtime/AnonObject.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Error.h"

namespace platform {

namespace {

// The method as a function value bound to its object: equal to every other reading of the
// same method of the same object.
Dynamic boundMethod(const Ref<Object>& object, const ClassInfo::Member& member) {
    // The invoker is copied: the function value may outlive a re-registration of the class.
    ClassInfo::Invoker invoker = member.call;
    // The lambda holds its own Ref, so the function value keeps the object alive after the
    // caller's handle is gone.
    Ref<Object> keep = object;
    // The identity is the object's address and the member's entry, so two readings of one method
    // on one object compare equal although their lambdas differ.
    return Dynamic(DynamicFunction::withIdentity(
        object.get(), &member,
        [keep, invoker](const std::vector<Dynamic>& args) { return invoker(*keep, args); }));
}

Dynamic staticFunction(const ClassInfo::StaticMember& member) {
    auto invoker = member.call;
    // A static function has no object, so its identity rests on the member's entry alone.
    return Dynamic(DynamicFunction::withIdentity(
        nullptr, &member, [invoker](const std::vector<Dynamic>& args) { return invoker(args); }));
}

Dynamic readMember(const Ref<Object>& object, const ClassInfo::Member& m, bool plain) {
    if (m.kind == ClassInfo::MemberKind::Method) return boundMethod(object, m);
    // A plain read uses getPlain where the member has one, and otherwise falls back to get.
    if (plain && m.getPlain) return m.getPlain(*object);
    // A member with neither getter reads as null, just as a missing member does.
    return m.get ? m.get(*object) : Dynamic();
}

Dynamic readStatic(const ClassInfo::StaticMember& s) {
    if (s.kind == ClassInfo::MemberKind::Method) return staticFunction(s);
    return s.get ? s.get() : Dynamic();
}

}  // namespace

Dynamic Reflect::read(const Dynamic& target, std::string_view name, bool plain) {
    switch (target.kind()) {
        case Dynamic::Kind::Anon: return target.field(name);
        case Dynamic::Kind::Array:
        case Dynamic::Kind::String: return name == "length" ? Dynamic(target.length()) : Dynamic();
        case Dynamic::Kind::Class: {
            const ClassInfo::StaticMember* s = target.classInfo()->findStatic(name);
            return s ? readStatic(*s) : Dynamic();
        }
        case Dynamic::Kind::Object: {
            const ClassInfo* cls = ClassInfo::of(*target.object());
            // An object whose class has no ClassInfo has no members, so every name reads null.
            const ClassInfo::Member* m = cls ? cls->findMember(name) : nullptr;
            return m ? readMember(target.object(), *m, plain) : Dynamic();
        }
        default: return Dynamic();
    }
}

bool Reflect::write(const Dynamic& target, std::string_view name, const Dynamic& value,
                    bool plain) {
    switch (target.kind()) {
        case Dynamic::Kind::Anon: target.anonObject()->set(name, value); return true;
        case Dynamic::Kind::Class: {
            const ClassInfo::StaticMember* s = target.classInfo()->findStatic(name);
            if (!s || !s->set) return false;
            s->set(value);
            return true;
        }
        case Dynamic::Kind::Object: {
            const ClassInfo* cls = ClassInfo::of(*target.object());
            const ClassInfo::Member* m = cls ? cls->findMember(name) : nullptr;
            if (!m) return false;
            // With plain set, setPlain wins when present and set is used otherwise; a member with
            // neither setter makes write answer false.
            const ClassInfo::Setter& setter = plain && m->setPlain ? m->setPlain : m->set;
            if (!setter) return false;
            setter(*target.object(), value);
            return true;
        }
        default: return false;
    }
}

Dynamic Reflect::getProperty(const Dynamic& target, std::string_view name) {
    return read(target, name, false);
}

Dynamic Reflect::field(const Dynamic& target, std::string_view name) {
    return read(target, name, true);
}

bool Reflect::setProperty(const Dynamic& target, std::string_view name, const Dynamic& value) {
    return write(target, name, value, false);
}

bool Reflect::setField(const Dynamic& target, std::string_view name, const Dynamic& value) {
    return write(target, name, value, true);
}

bool Reflect::hasField(const Dynamic& target, std::string_view name) {
    switch (target.kind()) {
        case Dynamic::Kind::Anon: return target.hasField(name);
        case Dynamic::Kind::Array:
        case Dynamic::Kind::String: return name == "length";
        case Dynamic::Kind::Class: return target.classInfo()->findStatic(name) != nullptr;
        case Dynamic::Kind::Object: {
            const ClassInfo* cls = ClassInfo::of(*target.object());
            return cls && cls->findMember(name);
        }
        default: return false;
    }
}

std::vector<std::string> Reflect::fields(const Dynamic& target) {
    switch (target.kind()) {
        case Dynamic::Kind::Anon: return target.fieldNames();
        case Dynamic::Kind::Class: return target.classInfo()->staticNames();
        case Dynamic::Kind::Object: {
            const ClassInfo* cls = ClassInfo::of(*target.object());
            return cls ? cls->instanceMembers() : std::vector<std::string>{};
        }
        default: return {};
    }
}

Dynamic Reflect::callMethod(const Dynamic& target, std::string_view name,
                            const std::vector<Dynamic>& args) {
    // A name that is missing or has no getter reads as null, which call then rejects with
    // InvalidCast.
    return call(getProperty(target, name), args);
}

Dynamic Reflect::call(const Dynamic& function, const std::vector<Dynamic>& args) {
    if (!function.isFunction()) throw InvalidCast();
    return function.call(args);
}

// Counts as objects the kinds whose members are reached by name, arrays and strings included
// through "length".
bool Reflect::isObject(const Dynamic& value) {
    switch (value.kind()) {
        case Dynamic::Kind::Object:
        case Dynamic::Kind::Class:
        case Dynamic::Kind::Anon:
        case Dynamic::Kind::Array:
        case Dynamic::Kind::String: return true;
        default: return false;
    }
}

}  // namespace platform
