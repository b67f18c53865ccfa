#pragma once

#include <memory>
#include <vector>

#include "engine/core/KsObject.h"
#include "engine/math/util/IKsDestroyable.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsCamera;
class KsObject;
class KsPath;
class KsPathManager;
class KsPoint;

using PathCallback = platform::Callback<void(const platform::Ref<KsPath>&)>;
// A node list shared with the caller that handed it over: the path uses it as it is.
using KsPathNodes = std::shared_ptr<std::vector<platform::Ref<KsPoint>>>;

// Moves an object through a list of nodes at a constant speed by steering its velocity, so the
// object's own motion does the moving. It runs once forward or backward, loops either way or
// goes back and forth, optionally on one axis only, may turn the object to its heading, and can
// draw its nodes for the debugger. Paths are advanced by the path manager (`KsPath::manager`).
class KsPath : public platform::Object, public IKsDestroyable {
public:
    static constexpr int FORWARD = 0x000000;
    static constexpr int BACKWARD = 0x000001;
    static constexpr int LOOP_FORWARD = 0x000010;
    static constexpr int LOOP_BACKWARD = 0x000100;
    static constexpr int YOYO = 0x001000;
    static constexpr int HORIZONTAL_ONLY = 0x010000;
    static constexpr int VERTICAL_ONLY = 0x100000;

    // With an object the path starts at once.
    explicit KsPath(const platform::Ref<KsObject>& object = nullptr,
                    const KsPathNodes& nodes = nullptr, double speed = 100, int mode = FORWARD,
                    bool autoRotate = false);

    // Makes the class known by name ("kestrel.util.KsPath"); run once by the boot.
    static void registerClass();

    static platform::Ref<KsPathManager> manager;
    // Scratch for the object's current point; valid only within one path's update.
    static platform::Ref<KsPoint>& _point();

    // The nodes; a list handed to start() is used as it is, not copied.
    KsPathNodes nodes;
    platform::Ref<KsObject> object;
    // Pixels per second (never negative).
    double speed = 0;
    // Heading of the last velocity in degrees, 0 up, 90 right.
    double angle = 0;
    // Steer the object's centre rather than its top-left corner.
    bool autoCenter = true;
    bool active = false;
    // Called at every end, wrap and turn.
    PathCallback onComplete;
    int debugColor = 0xFFFFFF;
    double debugScrollX = 1.0;
    double debugScrollY = 1.0;
    bool ignoreDrawDebug = false;
    // The node headed for.
    int nodeIndex = 0;
    bool finished = false;
    int _mode = FORWARD;
    // +1 or -1: the direction through the nodes.
    int _inc = 1;
    bool _autoRotate = false;
    bool _inManager = false;
    bool _wasObjectImmovable = false;

    virtual platform::Ref<KsPath> reset();
    virtual platform::Ref<KsPath> start(const platform::Ref<KsObject>& object,
                                        const KsPathNodes& nodes, double speed = 100,
                                        int mode = FORWARD, bool autoRotate = false);
    virtual platform::Ref<KsPath> restart();
    // Places the object on that node (clamped) and heads for the next one.
    virtual void setNode(int index);
    virtual void update(double elapsed);
    virtual void calculateVelocity(const platform::Ref<KsPoint>& node, bool horizontalOnly,
                                   bool verticalOnly);
    // Moves on to the next node (snapping the object onto the current one); returns the node
    // now headed for, or null.
    virtual platform::Ref<KsPoint> advancePath(bool snap = true);
    // Ends the path, stops the object and takes the path out of the manager.
    virtual void cancel();
    virtual void onEnd();
    // Gives every node back to the point pool and drops the object and callback.
    void destroy() override;
    virtual platform::Ref<KsPath> add(double x, double y);
    virtual platform::Ref<KsPath> addAt(double x, double y, int index);
    virtual platform::Ref<KsPath> addPoint(const platform::Ref<KsPoint>& point,
                                           bool asReference = false);
    virtual platform::Ref<KsPath> addPointAt(const platform::Ref<KsPoint>& point, int index,
                                             bool asReference = false);
    virtual platform::Ref<KsPoint> remove(const platform::Ref<KsPoint>& point);
    virtual platform::Ref<KsPoint> removeAt(int index);
    virtual platform::Ref<KsPoint> head();
    virtual platform::Ref<KsPoint> tail();
    virtual void drawDebug(platform::Ref<KsCamera> camera = nullptr);
    // The node list by name (a copy).
    std::vector<platform::Ref<KsPoint>> get_nodes() const;

private:
    // The list the node-editing operations work on; created on first use.
    std::vector<platform::Ref<KsPoint>>& nodeList();
    // Sets point to the object's position (its centre with autoCenter).
    void placeObjectPoint(const platform::Ref<KsPoint>& point);
    int nodeCount() const { return nodes ? static_cast<int>(nodes->size()) : 0; }
};

}  // namespace kestrel
