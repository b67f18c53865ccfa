#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/KsObject.h"
#include "engine/extras/tile/KsTilemapAutoTiling.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Dynamic.h"

namespace kestrel {

class KsPoint;
class KsRect;
class KsTile;
class KsTilemapData;

// The base of tilemaps: a grid of integer tile values, stored row by row (cell index =
// row * widthInTiles + column), with one KsTile record per tile value. It owns the grid, the
// load sequence (auto-tiling, remap table, random replacements), cell access, overlap tests,
// path finding and the hooks a concrete tilemap supplies. A map never moves by itself.
//
// A cell read outside the grid holds 0, a tile value without a record (a negative value, or one
// past the tile sheet) is an open cell that is never drawn, and loads never throw.
// Make it with platform::create<T>(): the object set-up runs after construction.
class KsBaseTilemap : public KsObject {
public:
    using OverlapCallback =
        platform::Callback<bool(const platform::Ref<KsObject>&, const platform::Ref<KsObject>&)>;
    using RandomSource = platform::Callback<double()>;

    KsBaseTilemap();
    ~KsBaseTilemap() override;
    void initVars() override;

    static void registerClass();

    KsTilemapAutoTiling auto_ = KsTilemapAutoTiling::OFF;
    int widthInTiles = 0;
    int heightInTiles = 0;
    int totalTiles = 0;
    std::optional<std::vector<int>> customTileRemap;
    std::optional<std::vector<int>> _randomIndices;
    std::optional<std::vector<std::vector<int>>> _randomChoices;
    RandomSource _randomLambda;
    std::vector<platform::Ref<KsTile>> _tileObjects;
    int _startingIndex = 0;
    std::vector<int> _data;
    int _drawIndex = 0;
    int _collideIndex = 0;

    // --- hooks of a concrete tilemap
    virtual void updateTile(int index);
    virtual void cacheGraphics(int tileWidth, int tileHeight, const platform::Dynamic& tileGraphic);
    virtual void initTileObjects();
    virtual void updateMap();
    virtual void computeDimensions();
    virtual int getTileIndexByCoords(const platform::Ref<KsPoint>& coord);
    virtual platform::Ref<KsPoint> getTileCoordsByIndex(int index, bool midpoint = true);
    virtual bool ray(const platform::Ref<KsPoint>& start, const platform::Ref<KsPoint>& end,
                     platform::Ref<KsPoint> result = nullptr, double resolution = 1);
    // Tests the object against every tile under it; see KsTilemap.
    virtual bool overlapsWithCallback(const platform::Ref<KsObject>& object,
                                      const OverlapCallback& callback = nullptr,
                                      bool flipCallbackParams = false,
                                      const platform::Ref<KsPoint>& position = nullptr);
    virtual void setDirty(bool dirty = true);

    // --- loading (each returns the tilemap)
    virtual platform::Ref<KsBaseTilemap> loadMapFromCSV(
        const std::string& mapData, const platform::Dynamic& tileGraphic, int tileWidth = 0,
        int tileHeight = 0, std::optional<KsTilemapAutoTiling> autoTile = std::nullopt,
        int startingIndex = 0, int drawIndex = 1, int collideIndex = 1);
    virtual platform::Ref<KsBaseTilemap> loadMapFromArray(
        const std::vector<int>& mapData, int widthInTiles, int heightInTiles,
        const platform::Dynamic& tileGraphic, int tileWidth = 0, int tileHeight = 0,
        std::optional<KsTilemapAutoTiling> autoTile = std::nullopt, int startingIndex = 0,
        int drawIndex = 1, int collideIndex = 1);
    virtual platform::Ref<KsBaseTilemap> loadMapFrom2DArray(
        const std::vector<std::vector<int>>& mapData, const platform::Dynamic& tileGraphic,
        int tileWidth = 0, int tileHeight = 0,
        std::optional<KsTilemapAutoTiling> autoTile = std::nullopt, int startingIndex = 0,
        int drawIndex = 1, int collideIndex = 1);
    virtual void loadMapHelper(const platform::Dynamic& tileGraphic, int tileWidth = 0,
                               int tileHeight = 0,
                               std::optional<KsTilemapAutoTiling> autoTile = std::nullopt,
                               int startingIndex = 0, int drawIndex = 1, int collideIndex = 1);
    virtual void postGraphicLoad();
    virtual void applyAutoTile();
    virtual void applyCustomRemap();
    virtual void randomizeIndices();
    virtual void autoTile(int index);
    virtual void setCustomTileMappings(
        std::optional<std::vector<int>> mappings,
        std::optional<std::vector<int>> randomIndices = std::nullopt,
        std::optional<std::vector<std::vector<int>>> randomChoices = std::nullopt,
        RandomSource randomLambda = nullptr);

    // --- cell access
    virtual int getTile(int X, int Y);
    virtual int getTileByIndex(int index);
    virtual int getTileCollisions(int index);
    virtual std::optional<std::vector<int>> getTileInstances(int index);
    virtual bool setTile(int X, int Y, int tile, bool updateGraphics = true);
    virtual bool setTileByIndex(int index, int tile, bool updateGraphics = true);
    virtual void setTileProperties(
        int tile, int allowCollisions = ANY,
        const platform::Callback<void(const platform::Ref<KsObject>&,
                                      const platform::Ref<KsObject>&)>& callback = nullptr,
        const platform::ClassInfo* callbackFilter = nullptr, int range = 1);
    // The cells themselves, row by row: writing through the result changes the map. By name,
    // getData() answers the cells as a runtime array that reads and writes them (the same
    // array each time, until a load replaces the cells), and getData(true) getSimpleData().
    virtual std::vector<int>& getData();
    // A new array with 1 for each cell whose value has a solid record, else 0.
    virtual std::vector<int> getSimpleData();
    virtual platform::Ref<KsRect> getBounds(platform::Ref<KsRect> bounds = nullptr);

    // --- path finding
    virtual std::optional<std::vector<platform::Ref<KsPoint>>> findPath(
        const platform::Ref<KsPoint>& start, const platform::Ref<KsPoint>& end,
        bool simplify = true, bool raySimplify = false, bool wideDiagonal = true);
    virtual std::optional<std::vector<int>> computePathDistance(int startIndex, int endIndex,
                                                                bool wideDiagonal,
                                                                bool stopOnEnd = true);
    virtual void walkPath(const std::vector<int>& data, int start,
                          std::vector<platform::Ref<KsPoint>>& points);
    virtual void simplifyPath(std::vector<platform::Ref<KsPoint>>& points);
    virtual void raySimplifyPath(std::vector<platform::Ref<KsPoint>>& points);

    // --- overlap with objects and groups
    virtual bool tilemapOverlapsCallback(const platform::Ref<KsBasic>& objectOrGroup, double X,
                                         double Y, bool inScreenSpace,
                                         const platform::Ref<KsCamera>& camera);
    virtual bool tilemapOverlapsAtCallback(const platform::Ref<KsBasic>& objectOrGroup, double X,
                                           double Y, bool inScreenSpace,
                                           const platform::Ref<KsCamera>& camera);
    bool overlaps(const platform::Ref<KsBasic>& objectOrGroup, bool inScreenSpace = false,
                  const platform::Ref<KsCamera>& camera = nullptr) override;
    bool overlapsAt(double X, double Y, const platform::Ref<KsBasic>& objectOrGroup,
                    bool inScreenSpace = false,
                    const platform::Ref<KsCamera>& camera = nullptr) override;
    bool overlapsPoint(const platform::Ref<KsPoint>& point, bool inScreenSpace = false,
                       const platform::Ref<KsCamera>& camera = nullptr) override;

    void destroy() override;

    // The value of a cell, 0 outside the grid.
    int cellValue(std::int64_t index) const {
        return index >= 0 && index < static_cast<std::int64_t>(_data.size())
                   ? _data[static_cast<std::size_t>(index)]
                   : 0;
    }
    // The record of a tile value, null for a value without one.
    KsTile* tileRecord(int value) const {
        return value >= 0 && value < static_cast<int>(_tileObjects.size())
                   ? _tileObjects[value].get()
                   : nullptr;
    }
    // Whether cells of this value block (a value without a record never does).
    bool isSolidValue(int value) const;

    // The runtime array over the cells that getData answers by name.
    platform::Dynamic dataByName();

private:
    // Lets the array handed out by name keep the cells as they are now; called before the
    // cells are replaced or dropped.
    void releaseDataView();

    platform::Ref<KsTilemapData> _dataView;

    // Logs and answers false when a map of this many cells is too large to load.
    bool acceptSize(std::int64_t cells, std::int64_t width, std::int64_t height);
};

}  // namespace kestrel
