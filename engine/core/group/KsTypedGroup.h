#pragma once

#include <string>

#include "engine/core/KsBasic.h"
#include "platform/runtime/Array.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace platform {
class ClassInfo;
}

namespace kestrel {

class KsCamera;
class KsTypedGroupIterator;

template <typename T>
class KsTypedGroup;

// The engine's ordered container of updatable, drawable objects.
//
// KsTypedGroup<KsBasic> (alias KsGroup) is the one real group class: it holds its members as
// KsBasic references and carries every operation, so collision, overlap and the group walks treat
// all groups alike. KsTypedGroup<T> for a narrower member type T derives from it and only adds
// typed accessors (see docs/engine-groups.md). By name every group is "kestrel.group.KsTypedGroup".
template <>
class KsTypedGroup<KsBasic> : public KsBasic {
public:
    using Member = platform::Ref<KsBasic>;
    using MemberArray = platform::Array<Member>;
    using Factory = platform::Callback<Member()>;
    using MemberFunction = platform::Callback<void(const Member&)>;
    using MemberFilter = platform::Callback<bool(const Member&)>;
    using Comparison = platform::Callback<int(int, const Member&, const Member&)>;
    using OverlapCallback = platform::Callback<bool(const Member&, double, double, bool,
                                                    const platform::Ref<KsCamera>&)>;

    // A negative size counts as its absolute value; 0 means no limit.
    explicit KsTypedGroup(int maxSize = 0);

    // Makes the class known by name ("kestrel.group.KsTypedGroup"); run once by the boot.
    static void registerClass();

    // The members in their order; slots may be empty. Dropped (see hasMembers) by destroy.
    MemberArray members;
    // The size limit; written through set_maxSize.
    int maxSize = 0;
    // The number of leading slots the group walks; may exceed members.length() after a
    // splicing remove.
    int length = 0;
    // The next slot recycle takes over in a full group with a size limit.
    int _marker = 0;
    int get_maxSize() const noexcept { return maxSize; }

    // False once destroy has dropped the member array (the group is not used again).
    bool hasMembers() const noexcept { return !_membersDropped; }
    // The by-name form of `members`: an array value, or null once dropped.
    platform::Dynamic get_members() const;

    void destroy() override;
    void kill() override;
    void revive() override;
    void update(double elapsed) override;
    void draw() override;

    virtual Member add(const Member& object);
    virtual Member recycle(const platform::ClassInfo* objectClass = nullptr,
                           const Factory& objectFactory = nullptr, bool force = false,
                           bool revive = true);
    virtual Member recycleCreateObject(const platform::ClassInfo* objectClass = nullptr,
                                       const Factory& objectFactory = nullptr);
    virtual Member remove(const Member& object, bool splice = false);
    virtual Member replace(const Member& oldObject, const Member& newObject);
    virtual void sort(const Comparison& function, int order = -1);
    virtual Member getFirstAvailable(const platform::ClassInfo* objectClass = nullptr,
                                     bool force = false);
    virtual int getFirstNull();
    virtual Member getFirstExisting();
    virtual Member getFirstAlive();
    virtual Member getFirstDead();
    virtual int countLiving();
    virtual int countDead();
    virtual Member getRandom(int startIndex = 0, int length = 0);
    virtual void clear();
    virtual platform::Ref<KsTypedGroupIterator> iterator(const MemberFilter& filter = nullptr);
    virtual void forEach(const MemberFunction& function, bool recurse = false);
    virtual void forEachAlive(const MemberFunction& function, bool recurse = false);
    virtual void forEachDead(const MemberFunction& function, bool recurse = false);
    virtual void forEachExists(const MemberFunction& function, bool recurse = false);
    virtual void forEachOfType(const platform::ClassInfo* objectClass,
                               const MemberFunction& function, bool recurse = false);
    virtual int set_maxSize(int size);

    // Runs the callback for every present member among the first `length` slots (fixed at the
    // start); true at the first member for which it answers true. False for a null group.
    static bool overlaps(const OverlapCallback& callback, KsTypedGroup* group, double x, double y,
                         bool inScreenSpace, const platform::Ref<KsCamera>& camera);
    // The group behind an object: itself for a group, the inner group of a sprite group, null
    // for anything else.
    static KsTypedGroup* resolveGroup(KsBasic* objectOrGroup);

private:
    // Which members a walk of the forEach family hands to the function.
    enum class Walk { All, Alive, Dead, Exists, OfType };
    void walk(Walk kind, const platform::ClassInfo* objectClass, const MemberFunction& function,
              bool recurse);
    static bool qualifies(Walk kind, const platform::ClassInfo* objectClass, KsBasic& member);
    Member firstWhere(bool (*test)(KsBasic&));
    int countWhere(bool (*test)(KsBasic&));

    bool _membersDropped = false;
};

using KsGroup = KsTypedGroup<KsBasic>;

// A group whose members are of type T (KsBasic or a subclass). All behaviour is KsGroup's; this
// adds typed entry points so game code needs no casts.
template <typename T>
class KsTypedGroup : public KsTypedGroup<KsBasic> {
public:
    using TypedFactory = platform::Callback<platform::Ref<T>()>;
    using TypedFunction = platform::Callback<void(const platform::Ref<T>&)>;

    explicit KsTypedGroup(int maxSize = 0) : KsTypedGroup<KsBasic>(maxSize) {}

    // The member in slot `index` as a T, or null (an empty slot, or a member of another type).
    platform::Ref<T> member(int index) const { return members.get(index).template as<T>(); }

    platform::Ref<T> add(const platform::Ref<T>& object) {
        return KsGroup::add(object).template as<T>();
    }
    using KsGroup::add;

    platform::Ref<T> recycleTyped(const TypedFactory& objectFactory = nullptr,
                                  const platform::ClassInfo* objectClass = nullptr,
                                  bool force = false, bool revive = true) {
        Factory factory;
        if (objectFactory) factory = [objectFactory]() -> Member { return objectFactory(); };
        return recycle(objectClass, factory, force, revive).template as<T>();
    }

    void forEachTyped(const TypedFunction& function, bool recurse = false) {
        forEach(typed(function), recurse);
    }
    void forEachAliveTyped(const TypedFunction& function, bool recurse = false) {
        forEachAlive(typed(function), recurse);
    }
    void forEachExistsTyped(const TypedFunction& function, bool recurse = false) {
        forEachExists(typed(function), recurse);
    }

private:
    // Members that are not T (possible through by-name use) are passed over.
    static MemberFunction typed(const TypedFunction& function) {
        return [function](const Member& member) {
            if (auto object = member.template as<T>()) function(object);
        };
    }
};

}  // namespace kestrel
