/*
 * Keeps the cursor's visibility as shared state and passes each change to an optional applier that
 * the backend sets.
 */
#include "platform/backend/Cursor.h"

namespace platform {

namespace {

struct CursorState {
    bool visible = true;
    std::function<void(bool)> applier;
};

CursorState& state() {
    static CursorState s;
    return s;
}

void apply(bool visible) {
    // Remembered even without an applier, for one set later.
    state().visible = visible;
    if (state().applier) state().applier(visible);
}

}  // namespace

void Cursor::show() { apply(true); }
void Cursor::hide() { apply(false); }
bool Cursor::isVisible() { return state().visible; }

void Cursor::setApplier(std::function<void(bool)> applier) {
    state().applier = std::move(applier);
    // A new applier receives the current state at once, so a cursor hidden before the window
    // opened stays hidden.
    if (state().applier) state().applier(state().visible);
}

}  // namespace platform
