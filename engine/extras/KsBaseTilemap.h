#pragma once

#include "engine/core/KsObject.h"
#include "platform/runtime/Callback.h"

namespace kestrel {

class KsPoint;

// The base of tilemaps: an object of kind TILEMAP that answers overlap tests tile by tile.
// Collision and overlap code hand a pair to the tilemap whenever one side has that kind.
class KsBaseTilemap : public KsObject {
public:
    using OverlapCallback =
        platform::Callback<bool(const platform::Ref<KsObject>&, const platform::Ref<KsObject>&)>;

    KsBaseTilemap();
    void initVars() override;

    static void registerClass();

    // Walks a group member by member (true at the first member that overlaps); an object or a
    // tilemap is tested tile by tile through overlapsWithCallback without a callback.
    virtual bool overlaps(const platform::Ref<KsBasic>& objectOrGroup, bool inScreenSpace = false,
                          const platform::Ref<KsCamera>& camera = nullptr) override;
    // The same test with the map placed at (X, Y).
    virtual bool overlapsAt(double X, double Y, const platform::Ref<KsBasic>& objectOrGroup,
                            bool inScreenSpace = false,
                            const platform::Ref<KsCamera>& camera = nullptr) override;
    // Tests the object against every colliding tile under it; a concrete tilemap provides it.
    virtual bool overlapsWithCallback(const platform::Ref<KsObject>& object,
                                      const OverlapCallback& callback = nullptr,
                                      bool flipCallbackParams = false,
                                      const platform::Ref<KsPoint>& position = nullptr);
};

}  // namespace kestrel
