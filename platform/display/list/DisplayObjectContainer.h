#pragma once

#include <climits>
#include <vector>

#include "platform/display/list/InteractiveObject.h"

namespace platform {

// A display object with children, drawn in order (the last child on top).
//
// Adding a child to a container on the stage raises "added" on the child and then
// "addedToStage" on the child and every descendant, synchronously, before addChild returns;
// removing raises "removed" and "removedFromStage" while the child is still in place.
class DisplayObjectContainer : public InteractiveObject {
public:
    // Makes the class known by name; run once by the boot.
    static void registerClass();

    ~DisplayObjectContainer() override;

    // Adds on top; a child that is already here moves to the top. Returns the child.
    Ref<DisplayObject> addChild(const Ref<DisplayObject>& child);
    Ref<DisplayObject> addChildAt(const Ref<DisplayObject>& child, int index);
    Ref<DisplayObject> removeChild(const Ref<DisplayObject>& child);
    Ref<DisplayObject> removeChildAt(int index);
    void removeChildren(int beginIndex = 0, int endIndex = INT_MAX);
    Ref<DisplayObject> getChildAt(int index) const;
    Ref<DisplayObject> getChildByName(const std::string& name) const;
    int getChildIndex(const Ref<DisplayObject>& child) const;
    void setChildIndex(const Ref<DisplayObject>& child, int index);
    void swapChildren(const Ref<DisplayObject>& a, const Ref<DisplayObject>& b);
    void swapChildrenAt(int a, int b);
    // True for the container itself and everything below it.
    bool contains(const DisplayObject* object) const;
    bool contains(const Ref<DisplayObject>& object) const { return contains(object.get()); }
    int get_numChildren() const { return static_cast<int>(_children.size()); }

    // False: the children are not hit one by one; a hit on any of them hits this container.
    bool get_mouseChildren() const { return _mouseChildren; }
    void set_mouseChildren(bool v) { _mouseChildren = v; }

    MouseHit findMouseTarget(double stageX, double stageY, const Matrix& parentWorld) override;

    std::string toString() const override { return "[object DisplayObjectContainer]"; }

protected:
    void emitContent(RenderList& list, const RenderState& state) const override;
    Rectangle boundsThrough(const Matrix& toTarget) const override;
    bool hitTestShape(double localX, double localY) const override;
    void setStage(Stage* stage) override;

private:
    void checkIndex(int index, int limit) const;
    void checkCanAdopt(const DisplayObject* child) const;
    // Detaches a child after the removal events, wherever they left it.
    void detach(DisplayObject* child);
    bool childrenHit(double contentX, double contentY) const;

    std::vector<Ref<DisplayObject>> _children;
    bool _mouseChildren = true;
};

}  // namespace platform
