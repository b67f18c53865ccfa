/*
 * Steps a cursor through a group's member array, up to the length fixed at construction, and hands
 * out the present members the filter accepts. hasNext moves the cursor onto the next such slot,
 * and next returns that slot and steps past it.
 */
#include "engine/core/group/KsTypedGroupIterator.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

KsTypedGroupIterator::KsTypedGroupIterator(const Ref<KsGroup>& group,
                                           const KsGroup::MemberFilter& filter)
    : _group(group), _filter(filter), _length(group ? group->members.length() : 0) {}

bool KsTypedGroupIterator::hasNext() {
    while (_cursor < _length) {
        KsGroup::Member member = _group->members.get(_cursor);
        if (member && (!_filter || _filter(member))) break;
        ++_cursor;
    }
    return _cursor < _length;
}

KsGroup::Member KsTypedGroupIterator::next() {
    if (!hasNext()) return nullptr;
    return _group->members.get(_cursor++);
}

void KsTypedGroupIterator::registerClass() {
    platform::ClassInfo::define<KsTypedGroupIterator>("kestrel.group.KsTypedGroupIterator")
        .noFactory()
        .field("_cursor", &KsTypedGroupIterator::_cursor)
        .field("_length", &KsTypedGroupIterator::_length)
        .method("next", &KsTypedGroupIterator::next)
        .method("hasNext", &KsTypedGroupIterator::hasNext);
}

}  // namespace kestrel
