/*
 * Calls each object-related class's registration in one fixed sequence, and keeps the physical
 * object's class initialisation in a separate call so the boot can run it at another time.
 */
#include "engine/core/ObjectClasses.h"

#include "engine/core/KsBasic.h"
#include "engine/core/KsObject.h"
#include "engine/core/KsType.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/core/group/KsTypedGroupIterator.h"
#include "engine/core/group/KsTypedSpriteGroup.h"
#include "engine/core/system/KsLinkedList.h"
#include "engine/core/system/KsQuadTree.h"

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
