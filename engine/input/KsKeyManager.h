#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/input/IKsInputManager.h"
#include "engine/input/KsBaseKeyList.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Event;
class KeyboardEvent;
}  // namespace platform

namespace kestrel {

class KsInput;

// A set of keys fed by the stage's key events: one KsInput per key code, advanced once per
// game step, with the queries the game asks (any of these pressed, first pressed, ...).
class KsKeyManager : public platform::Object, public IKsInputManager {
public:
    // Makes one key list of the manager's key-list class for a state.
    using ListFactory = platform::Ref<KsBaseKeyList> (*)(int status, KsKeyManager* manager);

    // Listens to the stage of the display root (when there is one) and makes the three lists
    // (plain KsBaseKeyLists when no factory is given).
    explicit KsKeyManager(ListFactory makeList = nullptr);

    static void registerClass();

    static constexpr int ANY = -2;
    static constexpr int NONE = -1;

    bool enabled = true;
    std::vector<int> preventDefaultKeys;
    platform::Ref<KsBaseKeyList> pressed;
    platform::Ref<KsBaseKeyList> justPressed;
    platform::Ref<KsBaseKeyList> justReleased;
    // Null after destroy.
    std::unique_ptr<std::vector<platform::Ref<KsInput>>> _keyListArray;
    std::unique_ptr<std::unordered_map<int, platform::Ref<KsInput>>> _keyListMap;

    virtual bool anyPressed(const std::vector<int>* keys) const;
    virtual bool anyJustPressed(const std::vector<int>* keys) const;
    virtual bool anyJustReleased(const std::vector<int>* keys) const;
    bool anyPressed(const std::vector<int>& keys) const { return anyPressed(&keys); }
    bool anyJustPressed(const std::vector<int>& keys) const { return anyJustPressed(&keys); }
    bool anyJustReleased(const std::vector<int>& keys) const { return anyJustReleased(&keys); }
    virtual int firstPressed() const;
    virtual int firstJustPressed() const;
    virtual int firstJustReleased() const;
    // Throws "Invalid key code: N." for a code without a key; after destroy, when the manager
    // has no keys at all, answers false for every code.
    virtual bool checkStatus(int keyCode, int state) const;
    virtual std::vector<platform::Ref<KsInput>> getIsDown() const;
    void destroy() override;
    void reset() override;
    void update() override;
    virtual bool checkKeyArrayState(const std::vector<int>* keys, int state) const;
    bool checkKeyArrayState(const std::vector<int>& keys, int state) const {
        return checkKeyArrayState(&keys, state);
    }
    virtual void onKeyUp(platform::Event* event);
    virtual void onKeyDown(platform::Event* event);
    virtual void handlePreventDefaultKeys(int keyCode, platform::KeyboardEvent* event);
    virtual bool inKeyArray(const std::vector<int>* keys, int keyCode) const;
    bool inKeyArray(const std::vector<int>& keys, int keyCode) const {
        return inKeyArray(&keys, keyCode);
    }
    virtual int resolveKeyCode(platform::KeyboardEvent* event);
    virtual void updateKeyStates(int keyCode, bool down);
    void onFocus() override;
    void onFocusLost() override;
    // After destroy: the key containers again, with the keys addKeys makes, all released.
    void restore() override;
    virtual platform::Ref<KsInput> getKey(int keyCode) const;

protected:
    // Appends a key for the code (the subclass makes its keys).
    void addKey(int keyCode);
    // Makes the manager's keys; the subclass that has a fixed set of keys makes them here.
    virtual void addKeys() {}

private:
    int firstWithState(bool (*matches)(int current)) const;
    void onKeyEvent(platform::Event* event, bool down);
};

}  // namespace kestrel
