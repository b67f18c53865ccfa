/*
 * Registers the keyboard key list with the runtime as a child of KsBaseKeyList. It adds one
 * read-only property for each named key, so a script can read a key such as SPACE by name. Each
 * property answers through the inherited check with that key's code.
 */
#include "engine/input/keyboard/KsKeyList.h"

#include "engine/input/KsKeyManager.h"
#include "engine/input/keyboard/KsKey.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

KsKeyList::KsKeyList(int status, KsKeyManager* keyManager) : KsBaseKeyList(status, keyManager) {}

void KsKeyList::registerClass() {
    auto builder = platform::ClassInfo::define<KsKeyList>("kestrel.input.keyboard.KsKeyList")
                       .parent<KsBaseKeyList>();
    // One read-only property per key, each the list's test of that key's code.
    for (const auto& [name, code] : KsKey::fromStringMap()) {
        // ANY gets no property here.
        if (code == KsKey::ANY) continue;
        platform::ClassInfo::Member member;
        member.name = name;
        member.kind = platform::ClassInfo::MemberKind::Property;
        // The code is captured by value, so each getter keeps its own key. The cast assumes the
        // property is only read on KsKeyList objects.
        member.get = [code = code](platform::Object& object) {
            return platform::Dynamic(static_cast<KsKeyList&>(object).check(code));
        };
        builder.info().addMember(std::move(member));
    }
}

}  // namespace kestrel
