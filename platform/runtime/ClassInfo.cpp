/*
 * Keeps one process-wide registry of runtime class descriptions, indexed by dotted name and by C++
 * type, and answers lookups of a class by name, by type or by object. registerClass makes a
 * ClassInfo, or for a type seen before renames and empties the existing one so pointers to it stay
 * valid; a builder then fills in members, statics and factories. Member lookups and listings walk
 * the parent chain, which each ClassInfo resolves lazily from its parent type, never more than 256
 * steps deep. An object whose exact type has no registration is matched to the most derived
 * registered class that accepts it, and that match is cached until the next registration.
 */
#include "platform/runtime/ClassInfo.h"

#include <algorithm>
#include <memory>
#include <set>
#include <unordered_map>

#include "platform/runtime/Assert.h"
#include "platform/runtime/DynamicArray.h"
#include "platform/runtime/Error.h"

namespace platform {

namespace {

// The class registry. Built on first use, so registrations never depend on the order in
// which translation units initialise their statics.
struct Registry {
    // Owns every ClassInfo. Nothing here ever removes an entry, so the raw pointers held in
    // byName, byType, nearest and each _parent stay valid.
    std::deque<std::unique_ptr<ClassInfo>> classes;
    // The transparent comparator lets resolve look up a string_view without building a
    // std::string.
    std::map<std::string, ClassInfo*, std::less<>> byName;
    // One entry per C++ type: registering the same type again finds this entry and reuses its
    // ClassInfo.
    std::unordered_map<std::type_index, ClassInfo*> byType;
    // Object types without a registration of their own, mapped to their nearest registered class.
    std::unordered_map<std::type_index, const ClassInfo*> nearest;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Replaces the entry of the same name in place (keeping its listing position) or appends it.
template <typename Entry>
void upsert(std::deque<Entry>& entries, std::map<std::string, std::size_t, std::less<>>& index,
            Entry entry) {
    // The index maps a name to its slot in the deque. Example: with entries [a, b], adding b again
    // overwrites slot 1 and leaves the index alone; adding c appends it at slot 2.
    auto it = index.find(entry.name);
    if (it != index.end()) {
        entries[it->second] = std::move(entry);
        return;
    }
    // Recorded before push_back, so size() is exactly the slot the new entry lands in.
    index.emplace(entry.name, entries.size());
    entries.push_back(std::move(entry));
}

// A member or static entry from its parts.
template <typename Entry, typename Get, typename Set, typename Call>
Entry entryOf(std::string name, ClassInfo::MemberKind kind, Get get, Set set, Call call) {
    Entry entry;
    entry.name = std::move(name);
    entry.kind = kind;
    entry.get = std::move(get);
    entry.set = std::move(set);
    entry.call = std::move(call);
    return entry;
}

// A linear scan over every class. The candidate changes only to a class derived from it, so along
// one chain the most derived class wins whatever the registration order. Between unrelated classes
// that both accept the object, the one registered first is kept.
const ClassInfo* findNearest(const Object& object) {
    const ClassInfo* best = nullptr;
    for (const auto& cls : registry().classes)
        if (cls->isInstance(object) && (!best || cls->isSubclassOf(best))) best = cls.get();
    return best;
}

}  // namespace

ClassInfo::ClassInfo(std::string dottedName, const std::type_info& type, InstanceTest isInstance)
    : _name(std::move(dottedName)), _type(&type), _isInstance(isInstance) {}

ClassInfo& ClassInfo::registerClass(std::string dottedName, const std::type_info& type,
                                    InstanceTest isInstance) {
    Registry& r = registry();
    // A new class, or a re-registration that drops its parent link, can change which class is
    // nearest for types already cached.
    r.nearest.clear();
    auto known = r.byType.find(std::type_index(type));
    // The type is already known: its old name entry goes, its contents are cleared, and the same
    // object comes back. The instance test passed the first time is kept.
    if (known != r.byType.end()) {
        ClassInfo& cls = *known->second;
        r.byName.erase(cls._name);
        cls._name = std::move(dottedName);
        cls.reset();
        r.byName[cls._name] = &cls;
        return cls;
    }
    r.classes.push_back(std::make_unique<ClassInfo>(std::move(dottedName), type, isInstance));
    ClassInfo& cls = *r.classes.back();
    // When two types register the same dotted name, the later one takes the name lookup, while
    // both stay reachable by type.
    r.byName[cls._name] = &cls;
    r.byType[std::type_index(type)] = &cls;
    return cls;
}

const ClassInfo* ClassInfo::resolve(std::string_view dottedName) {
    auto& byName = registry().byName;
    auto it = byName.find(dottedName);
    return it == byName.end() ? nullptr : it->second;
}

const ClassInfo* ClassInfo::forType(const std::type_info& type) {
    auto& byType = registry().byType;
    auto it = byType.find(std::type_index(type));
    return it == byType.end() ? nullptr : it->second;
}

// An exact registration comes first. Otherwise the scan result for this runtime type is cached,
// null included, so an object that fits no class is scanned once per type until the next
// registration.
const ClassInfo* ClassInfo::of(const Object& object) {
    std::type_index type(typeid(object));
    if (const ClassInfo* exact = forType(typeid(object))) return exact;
    auto& nearest = registry().nearest;
    auto it = nearest.find(type);
    if (it != nearest.end()) return it->second;
    return nearest[type] = findNearest(object);
}

const ClassInfo* ClassInfo::of(const Dynamic& value) {
    // A text maps to whatever class is registered under "String", or to null when there is none.
    if (value.isString()) return resolve("String");
    // Arrays are held as objects, so they resolve through their runtime type like any other
    // object.
    if (value.isObject() || value.isArray()) return of(*value.object());
    return nullptr;
}

// byName is an ordered map, so the names come out sorted.
std::vector<std::string> ClassInfo::names() {
    std::vector<std::string> result;
    for (const auto& [name, cls] : registry().byName) result.push_back(name);
    return result;
}

// Example: genericName("get", "a.b.C") gives "get_a_b_C".
std::string ClassInfo::genericName(std::string_view operation, std::string_view elementTypeName) {
    std::string element(elementTypeName);
    std::replace(element.begin(), element.end(), '.', '_');
    return std::string(operation) + "_" + element;
}

// A name without a dot, such as "Point", is returned whole.
std::string ClassInfo::shortName() const {
    auto dot = _name.rfind('.');
    return dot == std::string::npos ? _name : _name.substr(dot + 1);
}

const ClassInfo* ClassInfo::parent() const {
    // Resolved on the first call and cached in the mutable _parent. While the parent type is
    // unregistered this stays null and is retried on each call; a class with no parent type is a
    // root.
    if (!_parent && _parentType) _parent = forType(*_parentType);
    return _parent;
}

bool ClassInfo::isSubclassOf(const ClassInfo* other) const {
    // A bounded walk: a parent chain that loops (a registration mistake) must not hang.
    const ClassInfo* cls = this;
    // The walk starts at this class, so a class counts as its own subclass. A null `other` never
    // matches and gives false.
    for (int depth = 0; cls && depth < 256; ++depth, cls = cls->parent())
        if (cls == other) return true;
    return false;
}

const ClassInfo::Member* ClassInfo::findMember(std::string_view name) const {
    const ClassInfo* cls = this;
    // The nearest class that has the name wins, so a derived class's member shadows a base member
    // of the same name.
    for (int depth = 0; cls && depth < 256; ++depth, cls = cls->parent()) {
        auto it = cls->_memberIndex.find(name);
        if (it != cls->_memberIndex.end()) return &cls->_members[it->second];
    }
    return nullptr;
}

// Only this class's own index is searched; no parent walk.
const ClassInfo::StaticMember* ClassInfo::findStatic(std::string_view name) const {
    auto it = _staticIndex.find(name);
    return it == _staticIndex.end() ? nullptr : &_statics[it->second];
}

std::vector<std::string> ClassInfo::instanceMembers() const {
    std::vector<std::string> result;
    std::set<std::string, std::less<>> seen;
    const ClassInfo* cls = this;
    for (int depth = 0; cls && depth < 256; ++depth, cls = cls->parent())
        for (const Member& m : cls->_members)
            if (seen.insert(m.name).second) result.push_back(m.name);
    return result;
}

std::vector<std::string> ClassInfo::instanceFields() const {
    std::vector<const ClassInfo*> chain;
    // The chain is collected first and then walked from the root down, so base class fields come
    // before derived ones.
    for (const ClassInfo* cls = this; cls && chain.size() < 256; cls = cls->parent())
        chain.push_back(cls);
    std::vector<std::string> result;
    std::set<std::string, std::less<>> seen;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const Member& m : (*it)->_members)
            if (m.kind == MemberKind::Field && seen.insert(m.name).second) result.push_back(m.name);
    return result;
}

std::vector<std::string> ClassInfo::staticNames() const {
    std::vector<std::string> result;
    for (const StaticMember& s : _statics) result.push_back(s.name);
    return result;
}

Dynamic ClassInfo::getField(const Object& object, std::string_view name) const {
    const Member* m = findMember(name);
    if (!m || !m->get) return Dynamic();
    // Getter takes a non-const Object&, hence the cast. A missing member, or one without a getter
    // such as a method, reads as a null Dynamic.
    return m->get(const_cast<Object&>(object));
}

bool ClassInfo::setField(Object& object, std::string_view name, const Dynamic& value) const {
    const Member* m = findMember(name);
    if (!m || !m->set) return false;
    // Reached only when the member exists and has a setter; otherwise the object is left
    // untouched.
    m->set(object, value);
    return true;
}

Ref<Object> ClassInfo::createInstance(const std::vector<Dynamic>& args) const {
    if (!_factory) throw Error("Cannot create an instance of " + _name);
    return _factory(args);
}

Ref<Object> ClassInfo::createEmptyInstance() const {
    // Without an empty factory, this falls back to the regular factory with no arguments, so the
    // instance has then been through construction.
    if (_emptyFactory) return _emptyFactory();
    if (!_factory) throw Error("Cannot create an instance of " + _name);
    return _factory({});
}

// Clears everything except name, type and instance test, so a repeated registration rebuilds from
// nothing.
void ClassInfo::reset() {
    _parentType = nullptr;
    _parent = nullptr;
    _members.clear();
    _memberIndex.clear();
    _statics.clear();
    _staticIndex.clear();
    _factory = nullptr;
    _emptyFactory = nullptr;
}

void ClassInfo::addMember(Member member) { upsert(_members, _memberIndex, std::move(member)); }

void ClassInfo::addStatic(StaticMember member) {
    upsert(_statics, _staticIndex, std::move(member));
}

void ClassInfo::addMember(std::string name, MemberKind kind, Getter get, Setter set, Invoker call) {
    addMember(
        entryOf<Member>(std::move(name), kind, std::move(get), std::move(set), std::move(call)));
}

void ClassInfo::setPlainAccess(std::string_view name, Getter get, Setter set) {
    auto it = _memberIndex.find(name);
    // Only this class's own members are searched, and the member must already have been added
    // through addMember.
    KS_ASSERT(it != _memberIndex.end());
    Member& member = _members[it->second];
    member.getPlain = std::move(get);
    member.setPlain = std::move(set);
}

void ClassInfo::addStatic(std::string name, MemberKind kind, StaticGetter get, StaticSetter set,
                          StaticInvoker call) {
    addStatic(entryOf<StaticMember>(std::move(name), kind, std::move(get), std::move(set),
                                    std::move(call)));
}

}  // namespace platform
