#pragma once

#include "engine/core/group/KsTypedGroup.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// Walks the member array of a group, skipping empty slots and members the filter refuses. It
// reads the array live (replaced slots are seen) but stops at the size the array had when the
// iterator was made.
class KsTypedGroupIterator : public platform::Object {
public:
    KsTypedGroupIterator(const platform::Ref<KsGroup>& group, const KsGroup::MemberFilter& filter);

    static void registerClass();

    // The group whose `members` array is walked.
    platform::Ref<KsGroup> _group;
    KsGroup::MemberFilter _filter;
    int _cursor = 0;
    int _length = 0;

    virtual KsGroup::Member next();
    virtual bool hasNext();
};

}  // namespace kestrel
