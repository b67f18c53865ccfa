#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/runtime/Dynamic.h"

namespace platform {

template <typename T>
class ClassBuilder;

// What the runtime knows of one class: its dotted name, its base class, its members readable,
// writable and callable by name, its statics and how to make an instance.
//
// Each class registers once, next to its definition, through ClassInfo::define<T>(name)
// (see ClassBuilder.h); the boot runs the registrations (Boot.h). Lookups by name, by C++ type
// and by object go through the static functions here.
class ClassInfo {
public:
    enum class MemberKind { Field, Property, Method };

    using Getter = std::function<Dynamic(Object&)>;
    using Setter = std::function<void(Object&, const Dynamic&)>;
    using Invoker = std::function<Dynamic(Object&, const std::vector<Dynamic>&)>;
    using Factory = std::function<Ref<Object>(const std::vector<Dynamic>&)>;
    using EmptyFactory = std::function<Ref<Object>()>;
    using InstanceTest = bool (*)(const Object&);
    using StaticGetter = std::function<Dynamic()>;
    using StaticSetter = std::function<void(const Dynamic&)>;
    using StaticInvoker = std::function<Dynamic(const std::vector<Dynamic>&)>;

    struct Member {
        std::string name;
        MemberKind kind = MemberKind::Field;
        Getter get;       // fields and properties; a property's getter
        Setter set;       // null when read-only
        Getter getPlain;  // read without the getter (a property's storage); null: use `get`
        Setter setPlain;  // write without the setter; null: use `set`
        Invoker call;     // methods
    };

    struct StaticMember {
        std::string name;
        MemberKind kind = MemberKind::Field;
        StaticGetter get;
        StaticSetter set;
        StaticInvoker call;
    };

    ClassInfo(std::string dottedName, const std::type_info& type, InstanceTest isInstance);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    // Registers (or, for a type already known, starts over) the class of T; see ClassBuilder.
    template <typename T>
    static ClassBuilder<T> define(std::string dottedName);

    // The class with this dotted name, or null.
    static const ClassInfo* resolve(std::string_view dottedName);
    // The class registered for exactly this C++ type, or null.
    static const ClassInfo* forType(const std::type_info& type);
    template <typename T>
    static const ClassInfo* of() {
        return forType(typeid(T));
    }
    // The most derived registered class the object belongs to, or null.
    static const ClassInfo* of(const Object& object);
    // The class of a value: an object's class, "String" for texts, "Array" for arrays; null
    // for anything else (numbers, anonymous objects, functions, classes, enumeration values).
    static const ClassInfo* of(const Dynamic& value);
    // Every registered dotted name, sorted.
    static std::vector<std::string> names();
    // The name by which a generic operation's copy for one element type is known:
    // genericName("setLength", "Int") is "setLength_Int"; dots become underscores.
    static std::string genericName(std::string_view operation, std::string_view elementTypeName);

    const std::string& name() const noexcept { return _name; }
    // The name after the last dot ("KsPoint" for "kestrel.math.KsPoint").
    std::string shortName() const;
    const std::type_info& type() const noexcept { return *_type; }
    // The base class, or null for a root class.
    const ClassInfo* parent() const;
    // True for this class and every class derived from it.
    bool isSubclassOf(const ClassInfo* other) const;
    bool isInstance(const Object& object) const { return _isInstance(object); }

    // A member by name, the class's own first, then its base classes'.
    const Member* findMember(std::string_view name) const;
    // A static of this very class (statics are not inherited).
    const StaticMember* findStatic(std::string_view name) const;
    // Own and inherited names of fields, properties and methods: own first, then each base
    // class's, nearest first; a name overridden below appears once.
    std::vector<std::string> instanceMembers() const;
    // The plain data fields (no properties or methods), base classes' first: what a class
    // instance's serialized form holds.
    std::vector<std::string> instanceFields() const;
    std::vector<std::string> staticNames() const;
    const std::deque<Member>& ownMembers() const noexcept { return _members; }

    // Reads and writes by name, with property semantics (getters and setters run). Missing
    // names read as null; writing a missing or read-only name changes nothing and gives false.
    Dynamic getField(const Object& object, std::string_view name) const;
    bool setField(Object& object, std::string_view name, const Dynamic& value) const;

    bool canCreate() const noexcept { return static_cast<bool>(_factory); }
    // A new instance, constructed and set up, with these constructor arguments. A class
    // without a factory (abstract, or registered without one) raises an error.
    Ref<Object> createInstance(const std::vector<Dynamic>& args = {}) const;
    // A new instance that has not been through its set-up step, for readers that fill in
    // the fields themselves.
    Ref<Object> createEmptyInstance() const;

    // Filled in by ClassBuilder.
    void reset();
    void setParentType(const std::type_info& parent) {
        _parentType = &parent;
        _parent = nullptr;
    }
    void addMember(Member member);
    void addStatic(StaticMember member);
    // The same, out of line: ClassBuilder makes only the accessors in its per-member templates,
    // so a registration does not expand a whole Member (five functions) for every member.
    void addMember(std::string name, MemberKind kind, Getter get, Setter set, Invoker call);
    // Gives the own member `name` its reads and writes "without accessors".
    void setPlainAccess(std::string_view name, Getter get, Setter set);
    void addStatic(std::string name, MemberKind kind, StaticGetter get, StaticSetter set,
                   StaticInvoker call);
    void setFactory(Factory factory) { _factory = std::move(factory); }
    void setEmptyFactory(EmptyFactory factory) { _emptyFactory = std::move(factory); }

private:
    static ClassInfo& registerClass(std::string dottedName, const std::type_info& type,
                                    InstanceTest isInstance);
    template <typename T>
    friend class ClassBuilder;

    std::string _name;
    const std::type_info* _type;
    InstanceTest _isInstance;
    const std::type_info* _parentType = nullptr;
    // Resolved on first use, so a class may register before its parent. Registrations never
    // free a ClassInfo (a type registered again reuses its own), so the pointer stays valid.
    mutable const ClassInfo* _parent = nullptr;
    // Deques keep member addresses stable: a bound method's identity is its member's address.
    std::deque<Member> _members;
    std::map<std::string, std::size_t, std::less<>> _memberIndex;
    std::deque<StaticMember> _statics;
    std::map<std::string, std::size_t, std::less<>> _staticIndex;
    Factory _factory;
    EmptyFactory _emptyFactory;
};

}  // namespace platform
