#include "engine/input/keyboard/KsKeyboard.h"

#include <string>
#include <utility>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/debug/replay/CodeValuePair.h"
#include "engine/input/KsInput.h"
#include "engine/input/keyboard/KsKey.h"
#include "engine/input/keyboard/KsKeyList.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

namespace {

Ref<KsBaseKeyList> makeKeyList(int status, KsKeyManager* manager) {
    return platform::make<KsKeyList>(status, manager);
}

// Key codes for platform events whose key code alone is misleading, keyed by the event's
// character code, "_" and key code.
// Three pairs a row; the formatter would give each pair a line.
// clang-format off
const std::pair<const char*, int> NATIVE_CORRECTION[] = {
    {"0_64", KsKey::INSERT},       {"0_65", KsKey::END},          {"0_67", KsKey::PAGEDOWN},
    {"0_69", KsKey::NONE},         {"0_73", KsKey::PAGEUP},       {"0_266", KsKey::DELETE},
    {"123_222", KsKey::LBRACKET},  {"125_187", KsKey::RBRACKET},  {"126_233", KsKey::GRAVEACCENT},
    {"0_80", KsKey::F1},           {"0_81", KsKey::F2},           {"0_82", KsKey::F3},
    {"0_83", KsKey::F4},           {"0_84", KsKey::F5},           {"0_85", KsKey::F6},
    {"0_86", KsKey::F7},           {"0_87", KsKey::F8},           {"0_88", KsKey::F9},
    {"0_89", KsKey::F10},          {"0_90", KsKey::F11},          {"48_224", KsKey::ZERO},
    {"49_38", KsKey::ONE},         {"50_233", KsKey::TWO},        {"51_34", KsKey::THREE},
    {"52_222", KsKey::FOUR},       {"53_40", KsKey::FIVE},        {"54_189", KsKey::SIX},
    {"55_232", KsKey::SEVEN},      {"56_95", KsKey::EIGHT},       {"57_231", KsKey::NINE},
    {"48_64", KsKey::NUMPADZERO},  {"49_65", KsKey::NUMPADONE},   {"50_66", KsKey::NUMPADTWO},
    {"51_67", KsKey::NUMPADTHREE}, {"52_68", KsKey::NUMPADFOUR},  {"53_69", KsKey::NUMPADFIVE},
    {"54_70", KsKey::NUMPADSIX},   {"55_71", KsKey::NUMPADSEVEN}, {"56_72", KsKey::NUMPADEIGHT},
    {"57_73", KsKey::NUMPADNINE},  {"43_75", KsKey::NUMPADPLUS},  {"45_77", KsKey::NUMPADMINUS},
    {"47_79", KsKey::SLASH},       {"46_78", KsKey::NUMPADPERIOD},
    {"42_74", KsKey::NUMPADMULTIPLY},
};
// clang-format on

}  // namespace

KsKeyboard::KsKeyboard() : KsKeyManager(makeKeyList) {
    // This class's own keys (restore makes them through the override).
    KsKeyboard::addKeys();
    for (const auto& [entry, code] : NATIVE_CORRECTION) _nativeCorrection.emplace(entry, code);
}

void KsKeyboard::addKeys() {
    for (const auto& [name, code] : KsKey::fromStringMap()) {
        if (code != KsKey::ANY && code != KsKey::NONE) addKey(code);
    }
}

int KsKeyboard::resolveKeyCode(platform::KeyboardEvent* event) {
    std::string entry = std::to_string(event->charCode) + "_" + std::to_string(event->keyCode);
    auto found = _nativeCorrection.find(entry);
    return found == _nativeCorrection.end() ? event->keyCode : found->second;
}

void KsKeyboard::onKeyDown(platform::Event* event) { KsKeyManager::onKeyDown(event); }

void KsKeyboard::onKeyUp(platform::Event* event) {
    KsKeyManager::onKeyUp(event);
    auto* keyEvent = dynamic_cast<platform::KeyboardEvent*>(event);
    if (!keyEvent || !KsG::game || !KsG::game->debugger || !KsG::debugger) return;
    // The event's own key code decides, even while key states are frozen (enabled false).
    if (inKeyArray(KsG::debugger->toggleKeys, keyEvent->keyCode)) {
        KsG::debugger->set_visible(!KsG::debugger->visible);
    }
}

std::optional<std::vector<Ref<CodeValuePair>>> KsKeyboard::record() const {
    std::optional<std::vector<Ref<CodeValuePair>>> pairs;
    if (!_keyListArray) return pairs;
    for (const auto& key : *_keyListArray) {
        if (!key || key->get_released()) continue;
        if (!pairs) pairs.emplace();
        pairs->push_back(platform::make<CodeValuePair>(key->ID, key->current));
    }
    return pairs;
}

void KsKeyboard::playback(const std::vector<Ref<CodeValuePair>>& record) {
    // A replay read from text can name any code or value: such pairs are skipped rather
    // than given to a key the keyboard does not have or a state no input can be in.
    for (const auto& pair : record) {
        if (!pair || pair->value < KsInputState::JUST_RELEASED ||
            pair->value > KsInputState::JUST_PRESSED)
            continue;
        if (Ref<KsInput> key = getKey(pair->code)) key->current = pair->value;
    }
}

void KsKeyboard::registerClass() {
    using K = KsKeyboard;
    platform::ClassInfo::define<K>("kestrel.input.keyboard.KsKeyboard")
        .parent<KsKeyManager>()
        .method("record", &K::record)
        .method("playback", &K::playback);
}

}  // namespace kestrel
