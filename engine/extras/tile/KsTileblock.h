#pragma once

#include "engine/core/KsSprite.h"
#include "platform/runtime/Dynamic.h"

namespace kestrel {

class KsTileFrames;

// A cheap solid rectangle of the world, such as a wall or a floor: one sprite whose pixels are
// filled once with randomly chosen tiles of a tile sheet, some places optionally left empty. It
// collides as a single immovable box and does not update itself.
// Make it with platform::create<KsTileblock>(x, y, width, height): the picture is made in the
// set-up step.
class KsTileblock : public KsSprite {
public:
    KsTileblock(int X, int Y, int Width, int Height);
    ~KsTileblock() override;
    void afterConstruct() override;

    static void registerClass();

    // Holds the tile frames and is stamped into the block; made by the first loadFrames.
    platform::Ref<KsSprite> tileSprite;

    // Cuts the graphic into tiles (a size of 0: the sheet's smaller side) and fills the block.
    virtual platform::Ref<KsTileblock> loadTiles(const platform::Dynamic& tileGraphic,
                                                 int tileWidth = 0, int tileHeight = 0,
                                                 int empties = 0);
    // Fills every tile place with a random tile; about `empties` out of (frames + empties)
    // places stay transparent. The block grows to whole tiles.
    virtual platform::Ref<KsTileblock> loadFrames(const platform::Ref<KsTileFrames>& tileFrames,
                                                  int empties = 0);
    // Stamps frame `frame` at tile column X, row Y.
    virtual void setTile(int X, int Y, int frame);

    void destroy() override;

private:
    int _blockWidth;
    int _blockHeight;
};

}  // namespace kestrel
