#pragma once

#include "engine/core/group/KsTypedGroup.h"

namespace kestrel {

class KsBasic;
class KsSubState;

// One screen of the program: a group of engine objects that the game object creates, updates,
// draws and destroys as a whole. A state may open one sub-state on top of itself.
class KsState : public KsTypedGroup<KsBasic> {
public:
    explicit KsState(int maxSize = 0);
    ~KsState() override;

    static void registerClass();

    // The state keeps updating while a sub-state is open.
    bool persistentUpdate = false;
    // The state keeps drawing while a sub-state is open.
    bool persistentDraw = true;
    // A sub-state that is closed or replaced is destroyed.
    bool destroySubStates = true;
    platform::Ref<KsSubState> subState;
    platform::Ref<KsSubState> _requestedSubState;
    bool _requestSubStateReset = false;

    void destroy() override;
    void draw() override;

    // Called once right after the state becomes current.
    virtual void create();
    // Requests `subState` for the next sub-state reset.
    virtual void openSubState(const platform::Ref<KsSubState>& subState);
    virtual void closeSubState();
    // Carries out a pending sub-state change.
    virtual void resetSubState();
    virtual bool isTransitionNeeded();
    virtual void transitionToState(const platform::Ref<KsState>& nextState);
    virtual void onFocusLost();
    virtual void onFocus();
    virtual void onResize(int width, int height);
    // The game object's per-step entry: own update (unless a sub-state blocks it), then the
    // sub-state change or the sub-state's update.
    virtual void tryUpdate(double elapsed);
    // The background colour of all cameras (a sub-state has its own).
    virtual int get_bgColor();
    virtual int set_bgColor(int value);

private:
    // `destroy` called by name (`call state.destroy` typed in the console): the whole destroy,
    // then, for the running state, the end of its work once more, since a subclass's destroy
    // may start some after its base class's destroy has ended what was running.
    void destroyByName();
};

}  // namespace kestrel
