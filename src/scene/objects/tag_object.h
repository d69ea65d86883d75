#pragma once
// The fifteen puzzle: fifteen tiles and one empty cell on a fixed 4 x 4 grid of cell
// centres. A click on a tile beside the empty cell slides it there; when every tile is
// home (tiles 1 to 15 in cells 0 to 14, the empty cell last) the puzzle plays "onwin" and
// fires event 0, once per finishing slide that ends in that order. Tile 13 is dealt into
// cell 3 and stays hidden until the object is unlocked.
//
// A cell owns the picture of the tile it holds; a tile's number travels with its picture,
// so a cell is empty exactly when it has no picture. The deal needs sixteen `image`
// records holding each number 0 to 15 once (0 is the empty cell): any other set is logged
// and leaves the puzzle inert, with every cell empty. The shuffle is drawn from the
// scene's generator and redrawn while the arrangement cannot be solved; after a bounded
// number of draws one swap of two tiles makes it solvable.
//
// State record, after the base record:
//   hint index int32, placed flag byte, then one sub-buffer per cell (0 to 15):
//   value int32, and for a tile also its picture's name (text) and centre x, y (int32).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/static_image.h"
#include "gfx/tween.h"
#include "scene/objects/object.h"

class TTagListener {
public:
    virtual ~TTagListener() = default;
    virtual void OnTileMoved() = 0;
};

struct TTagCell {
    // The number the cell holds when the puzzle is solved.
    int32_t homeNumber = 0;
    int32_t x = 0;
    int32_t y = 0;
    std::unique_ptr<StaticImage> image;
    int32_t value = 0;
    TTagListener* listener = nullptr;
    TPointTween slide;

    // A tile of that picture name and number centred on the cell, or the empty cell for
    // an empty name.
    void Assign(const std::string& name, int32_t number);
    bool IsEmpty() const { return image == nullptr; }
};

class TTagObject : public TObject, public TTagListener {
public:
    static constexpr int32_t kSide = 4;
    static constexpr int32_t kCells = kSide * kSide;
    // Draws before one swap makes the deal solvable.
    static constexpr int32_t kMaxShuffles = 64;

    TTagObject();
    ~TTagObject() override;

    // The base with parent alpha 1, then every tile at alpha 1; the given alpha is unused.
    void Draw(float alpha) override;
    // Runs the slides; a slide that ends reports to OnTileMoved.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindTag; }
    // Locked: nothing at all. A click on a tile beside the empty cell slides it there;
    // a tile without an empty neighbour plays "wrong". Then the base click handling.
    bool OnClick(TSceneMouseEvent& event) override;
    void LoadTextures() override;
    // The pictures keep their names and places; only their textures go.
    void UnloadTextures() override;
    void RestoreState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Shows tile 13 in cell 3 again once the object has been unlocked.
    void Refresh() override;
    // Hides the picture of cell 12 and moves to the next locked hint; not the base's.
    void Activate(int32_t n, int32_t x, int32_t y) override;
    // Unlocks, sets the placed flag and shows the picture of cell 3.
    void Unlock() override;
    // While locked, the `hintlocked` entry at the hint index; otherwise empty.
    std::string GetStateHint() const;

    void OnTileMoved() override;

    bool IsSolvedOrder() const;
    bool IsInert() const { return mInert; }
    const TTagCell& GetCell(int32_t i) const { return mCells[static_cast<size_t>(i)]; }
    int32_t GetHintIndex() const { return mHintIndex; }
    bool IsPlaced() const { return mPlaced; }

private:
    struct TRecord {
        std::string name;
        int32_t value = 0;
    };

    // Deals the records into a solvable order: tile 13 at 3, the empty record last.
    void Shuffle(std::array<TRecord, kCells>& records) const;
    // The first empty cell above, below, left or right of (row, column), else -1.
    int32_t FindEmptyNeighbour(int32_t row, int32_t column) const;
    void MoveTo(int32_t source, int32_t target);
    void ShowCell(int32_t cell, bool visible);

    std::array<TTagCell, kCells> mCells;
    int32_t mHintIndex = 0;
    std::string mMoveSound;
    bool mPlaced = false;
    bool mInert = false;
};
