#pragma once
// A grid labyrinth: a ball (a child object named by `ballobj`) stands in one cell of a
// grid of free cells and walls. A click on a cell in the ball's row or column with no
// wall on the way (the clicked cell included) slides the ball there, one tenth of a
// second per cell; when the slide ends on the end cell the object is solved and fires
// event 0, each time the ball arrives there.
//
// The grid is laid out once, at load, from the object's screen position and the `rect`
// cell size; the wall map comes from the `map` rows of `map_desc`, where "1" is a wall.
// Rows and entries beyond the declared size are ignored and undescribed cells are free.
// A labyrinth without a grid, whose start cell lies outside it, or whose ball is missing
// is inert: it takes clicks as a plain object and moves nothing.
//
// Nothing is added to the state record: after loading the ball stands on the start cell,
// and each Refresh puts it back on the current cell.

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/tween.h"
#include "scene/objects/object.h"

struct TLabyrinthCell {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class TLabyrinthObject : public TObject {
public:
    // Grids beyond this many rows or columns are refused as damaged.
    static constexpr int32_t kMaxSide = 256;

    void Draw(float alpha) override;
    // Runs the ball's slide; at its end the ball is deactivated and the end cell solves.
    bool Update(float seconds) override;
    TObjectKind GetObjectType() const override { return kKindLabyrinth; }
    bool OnClick(TSceneMouseEvent& event) override;
    // The base's; the first time also finds the ball among the descendants.
    void LoadTextures() override;
    void UnloadTextures() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) override;
    void OnEnterRoom() override;
    // The base's, then the ball stands on the centre of the current cell.
    void Refresh() override;
    // While the last click found no way, the first `hint` entry; otherwise empty.
    std::string GetStateHint() const;

    bool IsInert() const;
    bool IsWall(int32_t row, int32_t column) const;
    int32_t GetRow() const { return mRow; }
    int32_t GetColumn() const { return mColumn; }
    bool NeedsTool() const { return mNeedTool; }
    TObject* GetBall() const { return mBall; }
    const TLabyrinthCell* GetCell(int32_t row, int32_t column) const;

private:
    bool InGrid(int32_t row, int32_t column) const;
    // The clicked cell and every cell between it and the ball's are free, in the ball's
    // row or column; the ball's own cell is never a way.
    bool IsPathFree(int32_t row, int32_t column) const;
    void MoveBall(int32_t row, int32_t column);
    void PlaceBall(float x, float y);
    int32_t CentreX(int32_t row, int32_t column) const;
    int32_t CentreY(int32_t row, int32_t column) const;

    int32_t mRows = 0;
    int32_t mColumns = 0;
    std::vector<TLabyrinthCell> mCells;
    std::vector<uint8_t> mWalls;
    int32_t mRow = 0;
    int32_t mColumn = 0;
    int32_t mEndRow = 0;
    int32_t mEndColumn = 0;
    std::string mBallName;
    TObject* mBall = nullptr;
    bool mBallLookedUp = false;
    TPointTween mSlide;
    bool mNeedTool = false;
};
