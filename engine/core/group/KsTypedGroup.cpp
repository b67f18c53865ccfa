/*
 * Implements the base object group: a `members` array whose slots may be null, a `length` counter
 * and an optional `maxSize` limit. add fills the first null slot before growing. recycle hands out
 * a dead member or builds a new one; once a bounded group is full, it cycles through the slots
 * with `_marker`. kill, revive, update and draw pass the life cycle on to members, and the walks
 * visit members filtered by flags or class, optionally descending into inner groups. After
 * destroy, the members are dropped and `_membersDropped` makes remove and the members property
 * return null.
 */
#include "engine/core/group/KsTypedGroup.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/core/group/KsTypedGroupIterator.h"
#include "engine/core/group/KsTypedSpriteGroup.h"
#include "engine/math/KsRandom.h"
#include "engine/math/util/KsArrayUtil.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Reflect.h"

namespace kestrel {

using platform::ClassInfo;
using platform::Ref;

// A negative limit counts as its absolute value, and 0 means no limit.
KsTypedGroup<KsBasic>::KsTypedGroup(int maxSize) {
    // A new group is empty, so storing the limit is all set_maxSize would do.
    this->maxSize = std::abs(maxSize);
    kestrelType = KsType::GROUP;
}

// ---- adding, removing, replacing

KsGroup::Member KsTypedGroup<KsBasic>::add(const Member& object) {
    // Null is refused, with a warning when the log exists. A member already present is returned
    // unchanged, so adding it twice stores one copy.
    if (!object) {
        if (KsG::log)
            KsG::log->warn(
                platform::Dynamic(std::string("Cannot add a `null` object to a KsGroup.")));
        return nullptr;
    }
    if (members.indexOf(object) >= 0) return object;

    // A null slot left by remove is reused before the array grows, and this reuse ignores maxSize
    // because length does not change.
    int index = getFirstNull();
    if (index != -1) {
        members.set(index, object);
        return object;
    }
    // A full bounded group leaves the object out but still returns it.
    if (maxSize > 0 && length >= maxSize) return object;

    members.push(object);
    ++length;
    return object;
}

KsGroup::Member KsTypedGroup<KsBasic>::remove(const Member& object, bool splice) {
    // After destroy there is nothing to remove. splice closes the gap; otherwise the slot becomes
    // null for add to reuse.
    if (_membersDropped) return nullptr;
    int index = members.indexOf(object);
    if (index < 0) return nullptr;
    if (splice) {
        members.splice(index, 1);
    } else {
        members.set(index, nullptr);
    }
    return object;
}

// Swaps in place at the old object's index; when the old object is absent, it returns null and
// stores nothing.
KsGroup::Member KsTypedGroup<KsBasic>::replace(const Member& oldObject, const Member& newObject) {
    int index = members.indexOf(oldObject);
    if (index < 0) return nullptr;
    members.set(index, newObject);
    return newObject;
}

// ---- recycling

KsGroup::Member KsTypedGroup<KsBasic>::recycleCreateObject(const ClassInfo* objectClass,
                                                           const Factory& objectFactory) {
    // A factory is preferred over the class, and with neither, nothing is built. The new object
    // goes through add, so it may fill a null slot.
    Member object;
    if (objectFactory) {
        object = objectFactory();
    } else if (objectClass) {
        object = objectClass->createInstance().cast<KsBasic>();
    } else {
        return nullptr;
    }
    add(object);
    return object;
}

KsGroup::Member KsTypedGroup<KsBasic>::recycle(const ClassInfo* objectClass,
                                               const Factory& objectFactory, bool force,
                                               bool revive) {
    // An unbounded group reuses the first dead member or else builds one. A bounded group builds
    // until length reaches maxSize and then rotates.
    if (maxSize < 1) {
        Member available = getFirstAvailable(objectClass, force);
        if (available) {
            if (revive) available->revive();
            return available;
        }
        return recycleCreateObject(objectClass, objectFactory);
    }
    if (length < maxSize) return recycleCreateObject(objectClass, objectFactory);

    // A full group hands out its members in turn, whatever their flags.
    Member object = members.get(_marker++);
    if (_marker >= maxSize) _marker = 0;
    if (object && revive) object->revive();
    return object;
}

KsGroup::Member KsTypedGroup<KsBasic>::getFirstAvailable(const ClassInfo* objectClass, bool force) {
    for (int i = 0; i < length; ++i) {
        Member member = members.get(i);
        // Only members whose exists is false count as available, and objectClass, when given, must
        // match through isInstance.
        if (!member || member->exists) continue;
        if (objectClass && !objectClass->isInstance(*member)) continue;
        // force also requires the exact class: a subclass passes isInstance but has a different
        // class name, so it is skipped.
        if (force) {
            const ClassInfo* memberClass = ClassInfo::of(*member);
            if (!objectClass || !memberClass || memberClass->name() != objectClass->name())
                continue;
        }
        return member;
    }
    return nullptr;
}

// ---- searches and counts

int KsTypedGroup<KsBasic>::getFirstNull() {
    // -1 means every slot below length is filled.
    for (int i = 0; i < length; ++i)
        if (!members.get(i)) return i;
    return -1;
}

KsGroup::Member KsTypedGroup<KsBasic>::firstWhere(bool (*test)(KsBasic&)) {
    for (int i = 0; i < length; ++i) {
        Member member = members.get(i);
        if (member && test(*member)) return member;
    }
    return nullptr;
}

int KsTypedGroup<KsBasic>::countWhere(bool (*test)(KsBasic&)) {
    // Starts at -1, so an empty group, or one holding only null slots, reports -1 instead of 0;
    // the first real member lifts the count to 0.
    int count = -1;
    for (int i = 0; i < length; ++i) {
        Member member = members.get(i);
        if (!member) continue;
        if (count < 0) count = 0;
        if (test(*member)) ++count;
    }
    return count;
}

namespace {
// dead looks only at alive, so a member that still exists but is not alive counts as dead.
bool existing(KsBasic& member) { return member.exists; }
bool living(KsBasic& member) { return member.exists && member.alive; }
bool dead(KsBasic& member) { return !member.alive; }
}  // namespace

KsGroup::Member KsTypedGroup<KsBasic>::getFirstExisting() { return firstWhere(existing); }
KsGroup::Member KsTypedGroup<KsBasic>::getFirstAlive() { return firstWhere(living); }
KsGroup::Member KsTypedGroup<KsBasic>::getFirstDead() { return firstWhere(dead); }
int KsTypedGroup<KsBasic>::countLiving() { return countWhere(living); }
int KsTypedGroup<KsBasic>::countDead() { return countWhere(dead); }

KsGroup::Member KsTypedGroup<KsBasic>::getRandom(int startIndex, int count) {
    // Negative starts become 0, and a count below 1 covers the whole length; without KsG.random,
    // nothing is picked.
    if (startIndex < 0) startIndex = 0;
    if (count < 1) count = length;
    if (!KsG::random) return nullptr;
    return KsG::random->getObject(members.items(), nullptr, startIndex, count);
}

void KsTypedGroup<KsBasic>::clear() {
    length = 0;
    KsArrayUtil::clearArray(members);
}

// ---- passing the life cycle on

void KsTypedGroup<KsBasic>::kill() {
    // Members are killed before the group itself, and only those that still exist.
    for (int i = 0; i < length; ++i) {
        Member member = members.get(i);
        if (member && member->exists) member->kill();
    }
    KsBasic::kill();
}

void KsTypedGroup<KsBasic>::revive() {
    for (int i = 0; i < length; ++i) {
        Member member = members.get(i);
        // Only members that no longer exist are revived, and then the group itself.
        if (member && !member->exists) member->revive();
    }
    KsBasic::revive();
}

void KsTypedGroup<KsBasic>::destroy() {
    // The group's own destroy runs first, and the flag makes a second call skip the member pass.
    KsBasic::destroy();
    if (_membersDropped) return;
    for (int i = 0; i < length; ++i) {
        Member member = members.get(i);
        if (member) member->destroy();
    }
    members.clear();
    _membersDropped = true;
}

void KsTypedGroup<KsBasic>::update(double elapsed) {
    for (int i = 0; i < length; ++i) {
        Member member = members.get(i);
        // A member needs exists and active to update, and exists and visible to draw; null slots
        // are skipped.
        if (member && member->exists && member->active) member->update(elapsed);
    }
}

void KsTypedGroup<KsBasic>::draw() {
    for (int i = 0; i < length; ++i) {
        Member member = members.get(i);
        if (member && member->exists && member->visible) member->draw();
    }
}

// ---- walks

bool KsTypedGroup<KsBasic>::qualifies(Walk kind, const ClassInfo* objectClass, KsBasic& member) {
    // Alive means both existing and alive, while Dead looks at alive only; OfType with no class
    // matches nothing.
    switch (kind) {
        case Walk::All: return true;
        case Walk::Alive: return member.exists && member.alive;
        case Walk::Dead: return !member.alive;
        case Walk::Exists: return member.exists;
        case Walk::OfType: return objectClass && objectClass->isInstance(member);
    }
    return false;
}

void KsTypedGroup<KsBasic>::walk(Walk kind, const ClassInfo* objectClass,
                                 const MemberFunction& function, bool recurse) {
    for (int i = 0; i < length; ++i) {
        Member member = members.get(i);
        if (!member || !qualifies(kind, objectClass, *member)) continue;
        // With recurse, an inner group's members are visited before the inner group itself is
        // passed to the function.
        if (recurse) {
            if (KsGroup* inner = resolveGroup(member.get()))
                inner->walk(kind, objectClass, function, true);
        }
        function(member);
    }
}

void KsTypedGroup<KsBasic>::forEach(const MemberFunction& function, bool recurse) {
    walk(Walk::All, nullptr, function, recurse);
}
void KsTypedGroup<KsBasic>::forEachAlive(const MemberFunction& function, bool recurse) {
    walk(Walk::Alive, nullptr, function, recurse);
}
void KsTypedGroup<KsBasic>::forEachDead(const MemberFunction& function, bool recurse) {
    walk(Walk::Dead, nullptr, function, recurse);
}
void KsTypedGroup<KsBasic>::forEachExists(const MemberFunction& function, bool recurse) {
    walk(Walk::Exists, nullptr, function, recurse);
}
void KsTypedGroup<KsBasic>::forEachOfType(const ClassInfo* objectClass,
                                          const MemberFunction& function, bool recurse) {
    walk(Walk::OfType, objectClass, function, recurse);
}

// The comparison receives order along with both members, and a member goes first when it returns a
// negative number; equal members keep their order.
void KsTypedGroup<KsBasic>::sort(const Comparison& function, int order) {
    // Empty slots go last and are never handed to the comparison.
    std::vector<Member>& items = members.items();
    auto firstEmpty = std::stable_partition(items.begin(), items.end(),
                                            [](const Member& m) { return !m.isNull(); });
    // A merge sort stays inside the array even when a game comparison is inconsistent.
    std::stable_sort(items.begin(), firstEmpty,
                     [&](const Member& a, const Member& b) { return function(order, a, b) < 0; });
}

Ref<KsTypedGroupIterator> KsTypedGroup<KsBasic>::iterator(const MemberFilter& filter) {
    return platform::make<KsTypedGroupIterator>(Ref<KsGroup>(this), filter);
}

int KsTypedGroup<KsBasic>::set_maxSize(int size) {
    // Example: with length 5 and the limit set to 3, members 3 and 4 are destroyed, the array is
    // cut to 3 and length becomes 3. A limit of 0, a destroyed group or a limit at or above length
    // only stores the limit.
    maxSize = std::abs(size);
    // _marker wraps to 0 so that the next rotation stays below the new limit.
    if (_marker >= maxSize) _marker = 0;
    if (maxSize == 0 || _membersDropped || maxSize >= length) return maxSize;

    int oldLength = length;
    for (int i = maxSize; i < oldLength; ++i) {
        Member member = members.get(i);
        if (member) member->destroy();
    }
    KsArrayUtil::setLength(members, maxSize);
    length = members.length();
    return maxSize;
}

// ---- statics

namespace {
// An object whose kind promises a class it does not have is the runtime's invalid cast.
template <typename T>
T& asKind(KsBasic& object) {
    auto* typed = dynamic_cast<T*>(&object);
    if (!typed) throw platform::InvalidCast();
    return *typed;
}
}  // namespace

// Stops at the first member the callback reports as overlapping; a null group gives false.
bool KsTypedGroup<KsBasic>::overlaps(const OverlapCallback& callback, KsTypedGroup* group, double x,
                                     double y, bool inScreenSpace, const Ref<KsCamera>& camera) {
    if (!group) return false;
    int count = group->length;
    for (int i = 0; i < count; ++i) {
        Member member = group->members.get(i);
        if (member && callback(member, x, y, inScreenSpace, camera)) return true;
    }
    return false;
}

// A plain group resolves to itself and a sprite group to its inner group; any other object
// resolves to null. A kind that disagrees with the real class throws InvalidCast.
KsGroup* KsTypedGroup<KsBasic>::resolveGroup(KsBasic* objectOrGroup) {
    if (!objectOrGroup) return nullptr;
    if (objectOrGroup->kestrelType == KsType::GROUP) return &asKind<KsGroup>(*objectOrGroup);
    if (objectOrGroup->kestrelType == KsType::SPRITEGROUP)
        return asKind<KsSpriteGroup>(*objectOrGroup).group.get();
    return nullptr;
}

platform::Dynamic KsTypedGroup<KsBasic>::get_members() const {
    // After destroy, the property reads as null rather than as an empty array.
    if (_membersDropped) return platform::Dynamic();
    return platform::Convert<MemberArray>::to(members);
}

void KsTypedGroup<KsBasic>::registerClass() {
    using platform::Dynamic;
    // Registered under the KsGroup type with a constructor default of 0, which means no size
    // limit.
    platform::ClassInfo::define<KsGroup>("kestrel.group.KsTypedGroup")
        .parent<KsBasic>()
        .constructor<int>({Dynamic(0)})
        .property("members", &KsGroup::get_members)
        .property("maxSize", &KsGroup::get_maxSize, &KsGroup::set_maxSize, &KsGroup::maxSize)
        .field("length", &KsGroup::length)
        .field("_marker", &KsGroup::_marker)
        .method("add", &KsGroup::add)
        .method("recycle",
                [](KsGroup& group, const std::vector<Dynamic>& args) {
                    // Script arguments arrive as a loose list. A missing class means any class,
                    // and a non-null second argument becomes a factory that calls the script
                    // function and casts its result to KsBasic. force needs a truthy third
                    // argument, and revive defaults to true when the fourth is missing or null.
                    const ClassInfo* objectClass =
                        args.size() > 0 ? platform::Convert<const ClassInfo*>::from(args[0])
                                        : nullptr;
                    KsGroup::Factory factory;
                    if (args.size() > 1 && !args[1].isNull()) {
                        Dynamic function = args[1];
                        factory = [function]() {
                            return platform::Reflect::call(function, {}).cast<KsBasic>();
                        };
                    }
                    bool force = args.size() > 2 && args[2].toBool();
                    bool revive = args.size() <= 3 || args[3].isNull() || args[3].toBool();
                    return Dynamic(group.recycle(objectClass, factory, force, revive));
                })
        .method("remove", &KsGroup::remove, {Dynamic(false)})
        .method("replace", &KsGroup::replace)
        .method("getFirstAvailable", &KsGroup::getFirstAvailable, {Dynamic(), Dynamic(false)})
        .method("getFirstNull", &KsGroup::getFirstNull)
        .method("getFirstExisting", &KsGroup::getFirstExisting)
        .method("getFirstAlive", &KsGroup::getFirstAlive)
        .method("getFirstDead", &KsGroup::getFirstDead)
        .method("countLiving", &KsGroup::countLiving)
        .method("countDead", &KsGroup::countDead)
        .method("getRandom", &KsGroup::getRandom, {Dynamic(0), Dynamic(0)})
        .method("clear", &KsGroup::clear)
        .method("set_maxSize", &KsGroup::set_maxSize)
        .method("recycleCreateObject", &KsGroup::recycleCreateObject, {Dynamic(), Dynamic()})
        .method("sort", &KsGroup::sort, {Dynamic(-1)})
        .method("iterator", &KsGroup::iterator, {Dynamic()})
        .method("forEach", &KsGroup::forEach, {Dynamic(false)})
        .method("forEachAlive", &KsGroup::forEachAlive, {Dynamic(false)})
        .method("forEachDead", &KsGroup::forEachDead, {Dynamic(false)})
        .method("forEachExists", &KsGroup::forEachExists, {Dynamic(false)})
        .method("forEachOfType", &KsGroup::forEachOfType, {Dynamic(false)})
        .staticMethod(
            "resolveGroup", +[](const Ref<KsBasic>& objectOrGroup) {
                return Ref<KsGroup>(KsGroup::resolveGroup(objectOrGroup.get()));
            });
}

}  // namespace kestrel
