/*
 * Tests KsGroup and its typed variants through members that count the updates, draws and destroys
 * they receive. The group keeps a members array alongside a separate length, a recycling marker
 * and an optional size cap. The tests follow how adding, plain and splicing removal, recycling,
 * counting, walking, resizing and destruction change these values. Further tests cover iterators,
 * sorting, typed access and access by property name through reflection. The suite boots the engine
 * and registers the counted classes before any test runs, since recycling by class and the
 * reflection calls use them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/core/group/KsTypedGroupIterator.h"
#include "engine/math/KsRandom.h"
#include "engine/math/util/KsSort.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Reflect.h"
#include "support/EngineBoot.h"

namespace {

using kestrel::KsBasic;
using kestrel::KsGroup;
using kestrel::KsObject;
using kestrel::KsTypedGroup;
using platform::ClassInfo;
using platform::Ref;

// A member that counts what its container asks of it.
class Counted : public KsBasic {
public:
    int updates = 0;
    int draws = 0;
    int destroys = 0;
    void update(double) override { ++updates; }
    void draw() override { ++draws; }
    // Counts first, then runs the base destroy, so members destroyed by their group are still
    // counted.
    void destroy() override {
        ++destroys;
        KsBasic::destroy();
    }
};

class SpecialCounted : public Counted {};

class Groups : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::bootEngineForTests();
        ClassInfo::define<Counted>("test.Counted").parent<KsBasic>();
        ClassInfo::define<SpecialCounted>("test.SpecialCounted").parent<Counted>();
    }

    // Each call makes a new Counted, so members are never shared between slots.
    static Ref<Counted> member() { return platform::make<Counted>(); }

    // Fills a group with `count` new members; a maxSize of 0 sets no cap.
    static Ref<KsGroup> groupOf(int count, int maxSize = 0) {
        auto group = platform::create<KsGroup>(maxSize);
        for (int i = 0; i < count; ++i) group->add(member());
        return group;
    }
};

TEST_F(Groups, ANewGroupTakesTheAbsoluteSizeAndTheGroupKind) {
    // The sign is dropped, so -5 becomes a cap of 5.
    auto group = platform::create<KsGroup>(-5);
    EXPECT_EQ(group->maxSize, 5);
    EXPECT_EQ(group->kestrelType, kestrel::KsType::GROUP);
    EXPECT_EQ(group->length, 0);
}

TEST_F(Groups, AddKeepsOneSlotPerObjectAndRefusesNullAndOverflow) {
    auto group = platform::create<KsGroup>(2);
    auto a = member(), b = member(), c = member();
    EXPECT_EQ(group->add(a), a);
    // Adding a member twice returns it without taking a second slot.
    EXPECT_EQ(group->add(a), a);
    EXPECT_EQ(group->length, 1);
    EXPECT_EQ(group->add(nullptr), nullptr);
    group->add(b);
    // A full group returns the object but does not store it, as indexOf = -1 shows.
    EXPECT_EQ(group->add(c), c);  // full: returned, not added
    EXPECT_EQ(group->length, 2);
    EXPECT_EQ(group->members.indexOf(c), -1);

    group->remove(a);
    // The plain remove leaves slot 0 empty, and the next add fills that slot instead of appending.
    group->add(c);
    EXPECT_EQ(group->members.get(0), c);
}

TEST_F(Groups, ASplicingRemoveLeavesLengthAndAddFillsThePlaceBehind) {
    auto group = groupOf(3);
    Ref<KsBasic> first = group->members.get(0);
    // The splicing remove shrinks the members array to 2, while `length` stays 3.
    EXPECT_EQ(group->remove(first, true), first);
    EXPECT_EQ(group->members.length(), 2);
    EXPECT_EQ(group->length, 3);
    auto d = member();
    group->add(d);
    EXPECT_EQ(group->length, 3);
    // The next add then appends d at index 2, which keeps length at 3; removing a non-member
    // returns nullptr.
    EXPECT_EQ(group->members.get(2), d);
    EXPECT_EQ(group->remove(member()), nullptr);
}

TEST_F(Groups, ACappedGroupRecyclesItsMembersInTurn) {
    auto group = platform::create<KsGroup>(3);
    int made = 0;
    KsGroup::Factory factory = [&made]() -> KsGroup::Member {
        ++made;
        return platform::make<Counted>();
    };
    std::vector<Ref<KsBasic>> created;
    // Below the cap, each recycle calls the factory, so made reaches 3.
    for (int i = 0; i < 3; ++i) created.push_back(group->recycle(nullptr, factory));
    EXPECT_EQ(made, 3);
    created[0]->kill();
    // At the cap, recycle takes members in turn from the marker, whether or not they are alive,
    // and revives them: the order is slot 0, 1, 2 and back to 0, with no new objects made.
    EXPECT_EQ(group->recycle(nullptr, factory), created[0]);
    EXPECT_TRUE(created[0]->exists);  // revived
    EXPECT_EQ(group->recycle(nullptr, factory), created[1]);
    EXPECT_EQ(group->recycle(nullptr, factory), created[2]);
    EXPECT_EQ(group->recycle(nullptr, factory), created[0]);
    EXPECT_EQ(made, 3);

    group->remove(created[1]);
    // The marker now points at slot 1, which the remove left empty: recycle returns nullptr and
    // still moves on, so the next call gives slot 2.
    EXPECT_EQ(group->recycle(nullptr, factory), nullptr);  // empty slot 1; the marker moves on
    EXPECT_EQ(group->recycle(nullptr, factory), created[2]);
}

TEST_F(Groups, AnUnlimitedGroupRevivesWhatNoLongerExists) {
    auto group = platform::create<KsGroup>();
    const ClassInfo* counted = ClassInfo::resolve("test.Counted");
    const ClassInfo* special = ClassInfo::resolve("test.SpecialCounted");
    auto dead = platform::make<SpecialCounted>();
    group->add(dead);
    dead->kill();

    // Without the third argument, a SpecialCounted counts as a match for Counted; with the fourth
    // argument false, the dead member is returned but stays dead.
    EXPECT_EQ(group->recycle(counted, nullptr, false, false), dead);
    EXPECT_FALSE(dead->exists);  // not revived when asked not to
    // Forced, the exact class must match: a subclass member is passed over, a new one made.
    Ref<KsBasic> fresh = group->recycle(counted, nullptr, true);
    EXPECT_NE(fresh, dead);
    EXPECT_EQ(ClassInfo::of(*fresh), counted);
    EXPECT_EQ(group->recycle(special, nullptr, true), dead);
    EXPECT_TRUE(dead->exists);
    // No class, no factory and no dead member left, so recycle returns nullptr.
    EXPECT_EQ(group->recycle(), nullptr);
}

TEST_F(Groups, SearchesAndCounts) {
    auto group = platform::create<KsGroup>();
    // An empty group counts -1 for both, not 0.
    EXPECT_EQ(group->countLiving(), -1);
    EXPECT_EQ(group->countDead(), -1);
    group->members.set(0, nullptr);
    group->length = 1;
    // A single null slot still counts -1, while getFirstNull finds it at 0.
    EXPECT_EQ(group->countDead(), -1);
    EXPECT_EQ(group->getFirstNull(), 0);

    auto alive = member(), dead = member(), gone = member();
    dead->kill();
    gone->exists = false;  // alive but not existing
    group->add(alive);
    group->add(dead);
    group->add(gone);
    // `alive` counts as living. `dead` was killed and counts as dead. `gone` has exists false but
    // was never killed, so it counts as neither.
    EXPECT_EQ(group->countLiving(), 1);
    EXPECT_EQ(group->countDead(), 1);
    EXPECT_EQ(group->getFirstAlive(), alive);
    EXPECT_EQ(group->getFirstDead(), dead);
    EXPECT_EQ(group->getFirstExisting(), alive);
    // getFirstAvailable returns the first member that does not exist, which is `dead`.
    // getFirstNull is -1 because add filled the null slot.
    EXPECT_EQ(group->getFirstAvailable(), dead);
    EXPECT_EQ(group->getFirstNull(), -1);
}

TEST_F(Groups, UpdateAndDrawSkipWhatShouldNotRun) {
    auto group = platform::create<KsGroup>();
    auto running = member(), inactive = member(), hidden = member(), gone = member();
    inactive->active = false;
    hidden->visible = false;
    gone->exists = false;
    for (auto& m : {running, inactive, hidden, gone}) group->add(m);
    // A null slot within length checks that update and draw pass over empty slots.
    group->members.set(group->length, nullptr);
    ++group->length;
    group->update(0.016);
    group->draw();
    // Only `running` has both hooks run; each flag skips the matching hook, and exists=false skips
    // both.
    EXPECT_EQ(running->updates + running->draws, 2);
    EXPECT_EQ(inactive->updates, 0);
    EXPECT_EQ(hidden->draws, 0);
    EXPECT_EQ(gone->updates + gone->draws, 0);
}

// A member that changes its group while the group updates it.
class Meddler : public KsBasic {
public:
    KsGroup* group = nullptr;
    std::function<void(Meddler&)> onUpdate;
    int updates = 0;
    // onUpdate runs after the count, so the member is counted even if it removes itself.
    void update(double) override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
};

TEST_F(Groups, WalksSeeMembersAddedBehindAndPassOverOneSplicedIntoPlace) {
    auto group = platform::create<KsGroup>();
    auto first = platform::make<Meddler>(), second = platform::make<Meddler>(),
         third = platform::make<Meddler>();
    auto late = platform::make<Meddler>();
    first->onUpdate = [&](Meddler& self) {
        // After the splicing remove, second sits in slot 0, third in slot 1, and late is appended
        // at slot 2. The walk's cursor then moves to slot 1, so it reaches third and late and
        // never second.
        group->remove(Ref<KsBasic>(&self), true);  // the second member moves into this slot
        group->add(late);
    };
    for (auto& m : {first, second, third}) group->add(m);
    group->update(0.016);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 0);  // passed over in this walk
    EXPECT_EQ(third->updates, 1);
    EXPECT_EQ(late->updates, 1);  // landed behind the cursor
}

TEST_F(Groups, SetMaxSizeDestroysWhatNoLongerFits) {
    auto group = groupOf(4);
    auto third = group->members.get(2).as<Counted>();
    auto fourth = group->members.get(3).as<Counted>();
    // The marker points beyond the new cap of 2, so set_maxSize resets it to 0 and destroys the
    // two members that no longer fit.
    group->_marker = 3;
    group->set_maxSize(2);
    EXPECT_EQ(group->length, 2);
    EXPECT_EQ(group->members.length(), 2);
    EXPECT_EQ(third->destroys + fourth->destroys, 2);
    EXPECT_EQ(group->_marker, 0);
    // A cap of 0 removes the limit and leaves the current members as they are.
    group->set_maxSize(0);
    EXPECT_EQ(group->length, 2);
}

TEST_F(Groups, KillReviveAndDestroyReachTheMembersFirst) {
    auto group = groupOf(2);
    auto a = group->members.get(0).as<Counted>();
    // Kill and revive reach the members as well as the group.
    group->kill();
    EXPECT_FALSE(a->exists || group->exists);
    group->revive();
    EXPECT_TRUE(a->exists && a->alive && group->exists);
    // destroy destroys each member once and releases the members; later removes return nullptr,
    // and length keeps its old value of 2.
    group->destroy();
    EXPECT_EQ(a->destroys, 1);
    EXPECT_FALSE(group->hasMembers());
    EXPECT_EQ(group->remove(a), nullptr);
    EXPECT_EQ(group->length, 2);
}

TEST_F(Groups, ForEachWalksNestedGroupsBeforeHandingThemOver) {
    auto inner = groupOf(2);
    auto outer = platform::create<KsGroup>();
    outer->add(inner);
    std::vector<KsBasic*> seen;
    // With the second argument true, a nested group's members are visited before the group itself.
    outer->forEach([&](const KsGroup::Member& m) { seen.push_back(m.get()); }, true);
    EXPECT_EQ(seen, (std::vector<KsBasic*>{inner->members.get(0).get(), inner->members.get(1).get(),
                                           inner.get()}));

    inner->kill();
    seen.clear();
    // forEachAlive passes over a killed nested group and does not enter it, so neither it nor its
    // members are seen.
    outer->forEachAlive([&](const KsGroup::Member& m) { seen.push_back(m.get()); }, true);
    EXPECT_TRUE(seen.empty());  // a dead group is not entered
}

TEST_F(Groups, GetRandomPicksInsideTheGivenSlots) {
    // A seeded generator keeps the draws repeatable, and it is cleared afterwards so no later test
    // uses it.
    kestrel::KsG::random = platform::make<kestrel::KsRandom>(7);
    auto group = groupOf(6);
    for (int i = 0; i < 50; ++i) {
        int index = group->members.indexOf(group->getRandom(2, 3));
        EXPECT_TRUE(index == 2 || index == 3) << index;
    }
    kestrel::KsG::random = nullptr;
}

TEST_F(Groups, TheIteratorSkipsEmptySlotsAndStopsAtTheSizeItSaw) {
    auto group = groupOf(3);
    Ref<KsBasic> last = group->members.get(2);
    group->remove(group->members.get(1));
    // The iterator fixes its end at the 3 slots that existed when it was made, but reads each slot
    // live.
    auto it = group->iterator();
    // The add fills the emptied slot 1, which the iterator then sees, while the push lands beyond
    // the end it fixed. Together with slots 0 and 2, that makes 3 members seen.
    group->add(member());  // fills the emptied slot: seen, it is read live
    group->members.push(member());
    int seen = 0;
    while (it->hasNext()) {
        // hasNext does not move the iterator, so calling it twice per step is harmless.
        EXPECT_TRUE(it->hasNext());
        it->next();
        ++seen;
    }
    EXPECT_EQ(seen, 3);
    // Once the end is reached, next returns nullptr.
    EXPECT_EQ(it->next(), nullptr);
    (void)last;
}

TEST_F(Groups, SortOrdersMembersByTheComparison) {
    auto group = platform::create<KsGroup>();
    for (double y : {3.0, 1.0, 2.0}) group->add(platform::create<KsObject>(0, y));
    // sort passes an order value into the comparison, which hands it to KsSort::byY; members added
    // at y 3, 1, 2 come out as 1, 2, 3.
    group->sort([](int order, const KsGroup::Member& a, const KsGroup::Member& b) {
        return kestrel::KsSort::byY(order, a.as<KsObject>(), b.as<KsObject>());
    });
    std::vector<double> ys;
    for (int i = 0; i < 3; ++i) ys.push_back(group->members.get(i).as<KsObject>()->y);
    EXPECT_EQ(ys, (std::vector<double>{1, 2, 3}));
}

TEST_F(Groups, TypedGroupsHandOutTypedMembers) {
    auto group = platform::create<KsTypedGroup<KsObject>>();
    auto o = platform::create<KsObject>(1, 2);
    // The typed add returns Ref<KsObject>, so no cast is needed.
    Ref<KsObject> added = group->add(o);
    EXPECT_EQ(added, o);
    EXPECT_EQ(group->member(0), o);
    double total = 0;
    group->forEachTyped([&](const Ref<KsObject>& m) { total += m->y; });
    EXPECT_EQ(total, 2);
    // For a plain typed group, resolveGroup returns the group itself.
    EXPECT_EQ(KsGroup::resolveGroup(group.get()), group.get());
}

}  // namespace

namespace {

TEST(ObjectsByName, WritesGoThroughTheSettersAndDroppedMembersReadNull) {
    testsupport::bootEngineForTests();
    auto group = platform::create<KsGroup>();
    auto o = platform::create<KsObject>(0, 0, 4, 4);
    group->add(o);
    platform::Dynamic target(o);
    // setProperty returns true even when the width setter refuses the negative value and keeps 4.
    EXPECT_TRUE(platform::Reflect::setProperty(target, "width", platform::Dynamic(-3.0)));
    EXPECT_DOUBLE_EQ(o->width, 4);  // refused by the setter
    EXPECT_TRUE(platform::Reflect::setProperty(target, "solid", platform::Dynamic(false)));
    // Writing "solid" as false goes through its setter and sets allowCollisions to NONE.
    EXPECT_EQ(o->allowCollisions, KsObject::NONE);
    EXPECT_TRUE(platform::Reflect::getProperty(target, "pixelPerfectRender").isNull());

    int seen = 0;
    platform::Dynamic counter(
        platform::DynamicFunction([&seen](const std::vector<platform::Dynamic>&) {
            ++seen;
            return platform::Dynamic();
        }));
    // forEach called by name runs the dynamic function once per member; with one member, that is
    // once.
    platform::Reflect::callMethod(platform::Dynamic(group), "forEach", {counter});
    EXPECT_EQ(seen, 1);

    platform::Dynamic groupValue(group);
    // Written by name, maxSize goes through the setter, so the sign is dropped and -2 becomes 2.
    EXPECT_TRUE(platform::Reflect::setProperty(groupValue, "maxSize", platform::Dynamic(-2)));
    EXPECT_EQ(group->maxSize, 2);
    group->destroy();
    // After destroy, the members property reads as null.
    EXPECT_TRUE(platform::Reflect::getProperty(groupValue, "members").isNull());
}

}  // namespace
