#pragma once

#include "platform/display/list/DisplayObject.h"

namespace platform {

// A display object that can be the target of pointer events and hold the keyboard focus.
class InteractiveObject : public DisplayObject {
public:
    // Makes the class known by name; run once by the boot.
    static void registerClass();

    // False: the pointer passes through this object's own drawing (children may still be hit).
    bool get_mouseEnabled() const { return _mouseEnabled; }
    void set_mouseEnabled(bool v) { _mouseEnabled = v; }
    bool get_doubleClickEnabled() const { return _doubleClickEnabled; }
    void set_doubleClickEnabled(bool v) { _doubleClickEnabled = v; }
    bool get_tabEnabled() const { return _tabEnabled; }
    void set_tabEnabled(bool v) { _tabEnabled = v; }

    // Whether a press of the pointer on this object gives it the keyboard focus (input text
    // fields say yes).
    virtual bool takesFocusOnClick() const { return false; }

    MouseHit findMouseTarget(double stageX, double stageY, const Matrix& parentWorld) override;

    std::string toString() const override { return "[object InteractiveObject]"; }

private:
    bool _mouseEnabled = true;
    bool _doubleClickEnabled = false;
    bool _tabEnabled = false;
};

}  // namespace platform
