#include "engine/core/ObjectClasses.h"

#include "engine/core/KsBasic.h"
#include "engine/core/KsLinkedList.h"
#include "engine/core/KsObject.h"
#include "engine/core/KsQuadTree.h"
#include "engine/core/KsType.h"
#include "engine/core/KsTypedGroup.h"
#include "engine/core/KsTypedGroupIterator.h"
#include "engine/core/KsTypedSpriteGroup.h"

namespace kestrel {

void registerObjectClasses() {
    KsType::registerClass();
    KsBasic::registerClass();
    KsObject::registerClass();
    KsLinkedList::registerClass();
    KsQuadTree::registerClass();
    KsGroup::registerClass();
    KsTypedGroupIterator::registerClass();
    KsSpriteGroup::registerClass();
}

void initObjectClasses() { KsObject::initClass(); }

}  // namespace kestrel
