/*
 * Answers per-key state questions for one fixed state by handing each question to the owning key
 * manager's checkStatus.
 */
#include "engine/input/KsBaseKeyList.h"

#include "engine/input/KsInput.h"
#include "engine/input/KsKeyManager.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

KsBaseKeyList::KsBaseKeyList(int status, KsKeyManager* keyManager)
    : status(status), keyManager(keyManager) {}

// Goes through checkStatus, so a code with no key throws, while a destroyed manager answers false.
bool KsBaseKeyList::check(int keyCode) const { return keyManager->checkStatus(keyCode, status); }

// A null manager or a destroyed key array gives false. Otherwise the keys are scanned in insertion
// order, stopping at the first one in the list's state.
bool KsBaseKeyList::get_ANY() const {
    if (!keyManager || !keyManager->_keyListArray) return false;
    for (const auto& key : *keyManager->_keyListArray) {
        if (key && keyManager->checkStatus(key->ID, status)) return true;
    }
    return false;
}

void KsBaseKeyList::registerClass() {
    using L = KsBaseKeyList;
    platform::ClassInfo::define<L>("kestrel.input.KsBaseKeyList")
        .field("status", &L::status)
        .field("keyManager", &L::keyManager)
        .property("ANY", &L::get_ANY)
        .method("check", &L::check);
}

}  // namespace kestrel
