#include "engine/core/KsState.h"

#include "engine/core/KsBasic.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsSubState.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/frontEnds/InputFrontEnd.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

KsState::KsState(int maxSize) : KsTypedGroup<KsBasic>(maxSize) {}

void KsState::create() {}

void KsState::openSubState(const Ref<KsSubState>& requested) {
    _requestedSubState = requested;
    _requestSubStateReset = true;
}

// A close request does not cancel a pending open: only the flag is set.
void KsState::closeSubState() { _requestSubStateReset = true; }

void KsState::resetSubState() {
    if (subState) {
        Ref<KsSubState> closing = subState;
        if (closing->closeCallback) closing->closeCallback();
        if (destroySubStates) closing->destroy();
    }
    subState = _requestedSubState;
    _requestedSubState = nullptr;
    if (!subState) return;

    // Keys and buttons held in the parent must not carry over into the sub-state.
    if (!persistentUpdate) KsG::inputs->onStateSwitch();
    if (subState->_created) return;
    subState->_created = true;
    subState->_parentState = this;
    Ref<KsSubState> opened = subState;
    opened->create();
}

bool KsState::isTransitionNeeded() { return false; }

void KsState::transitionToState(const Ref<KsState>&) {}

void KsState::onFocusLost() {}

void KsState::onFocus() {}

void KsState::onResize(int, int) {}

void KsState::tryUpdate(double elapsed) {
    if (persistentUpdate || !subState) update(elapsed);
    if (_requestSubStateReset) {
        _requestSubStateReset = false;
        resetSubState();
    } else if (subState) {
        Ref<KsSubState> open = subState;
        open->tryUpdate(elapsed);
    }
}

void KsState::draw() {
    if (persistentDraw || !subState) KsTypedGroup<KsBasic>::draw();
    // The sub-state always lies over its parent.
    if (subState) {
        Ref<KsSubState> open = subState;
        open->draw();
    }
}

void KsState::destroy() {
    // An open sub-state goes with its parent, whatever destroySubStates says.
    if (subState) {
        Ref<KsSubState> open = subState;
        subState = nullptr;
        open->destroy();
    }
    KsTypedGroup<KsBasic>::destroy();
    // The running state destroyed outside a switch (by name, from the console) leaves the game
    // waiting; what it started must not go on calling into its destroyed objects meanwhile.
    if (KsG::game && KsG::game->_state.get() == this) KsG::game->endStateWork();
}

void KsState::destroyByName() {
    const Ref<KsState> self(this);
    const bool running = KsG::game && KsG::game->_state == self;
    destroy();
    if (running && KsG::game && KsG::game->_state == self) KsG::game->endStateWork();
}

int KsState::get_bgColor() { return KsG::cameras->get_bgColor(); }

int KsState::set_bgColor(int value) {
    KsG::cameras->set_bgColor(value);
    return value;
}

void KsState::registerClass() {
    using S = KsState;
    platform::ClassInfo::define<S>("kestrel.KsState")
        .parent<KsTypedGroup<KsBasic>>()
        .field("persistentUpdate", &S::persistentUpdate)
        .field("persistentDraw", &S::persistentDraw)
        .field("destroySubStates", &S::destroySubStates)
        .field("subState", &S::subState)
        .field("_requestedSubState", &S::_requestedSubState)
        .field("_requestSubStateReset", &S::_requestSubStateReset)
        .property("bgColor", &S::get_bgColor, &S::set_bgColor)
        .method("destroy",
                [](S& state, const std::vector<platform::Dynamic>&) {
                    state.destroyByName();
                    return platform::Dynamic();
                })
        .method("create", &S::create)
        .method("openSubState", &S::openSubState)
        .method("closeSubState", &S::closeSubState)
        .method("resetSubState", &S::resetSubState)
        .method("isTransitionNeeded", &S::isTransitionNeeded)
        .method("transitionToState", &S::transitionToState)
        .method("onFocusLost", &S::onFocusLost)
        .method("onFocus", &S::onFocus)
        .method("onResize", &S::onResize)
        .method("tryUpdate", &S::tryUpdate)
        .constructor<int>({platform::Dynamic(0)});
}

// Out of line, so users of the header need not see the types of the Ref members.
KsState::~KsState() = default;

}  // namespace kestrel
