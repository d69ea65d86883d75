/*
 * Runs a sliding-ball puzzle on a grid held as two parallel row-major arrays, one of cell
 * rectangles and one of wall flags. Loading the XML builds the grid, and the first texture load
 * after it finds the ball; until both have succeeded the object is inert. A click is matched to a
 * cell, checked for a clear straight way and turned into a slide, which Update then plays out and
 * tests against the end cell. The current row and column change when a slide starts, not when it
 * ends, so during a slide they already name the destination.
 */
#include "scene/objects/labyrinth_object.h"

#include <algorithm>
#include <cstdlib>

#include "audio/shared_ops.h"
#include "core/log.h"
#include "data/saturate.h"
#include "data/string_utils.h"
#include "data/xml.h"
#include "scene/game_space.h"
#include "scene/objects/object_attributes.h"
#include "scene/scene_mouse_event.h"

namespace {
constexpr float kSecondsPerCell = 0.1f;
}  // namespace

void TLabyrinthObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TLabyrinthObject> kAttributes[] = {
        {"rows", "", 0, &TLabyrinthObject::mRows},
        {"cols", "", 0, &TLabyrinthObject::mColumns},
        {"ballobj", "", "", &TLabyrinthObject::mBallName},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mBall = nullptr;
    // Lets the next LoadTextures search again, since the ball's name may have changed with this
    // load.
    mBallLookedUp = false;
    mNeedTool = false;
    mSlide = TPointTween();
    mCells.clear();
    mWalls.clear();

    const TiXmlElement* rect = element != nullptr ? element->FirstChildElement("rect") : nullptr;
    // The map is looked up from the cell-size element, so it is found only as a later sibling of
    // it.
    const TiXmlElement* desc = rect != nullptr ? rect->NextSiblingElement("map_desc") : nullptr;
    const int32_t width = XmlAttrInt(rect, "width", 0);
    const int32_t height = XmlAttrInt(rect, "height", 0);
    mRow = XmlAttrInt(desc, "start_i", 0);
    mColumn = XmlAttrInt(desc, "start_j", 0);
    mEndRow = XmlAttrInt(desc, "end_i", 0);
    mEndColumn = XmlAttrInt(desc, "end_j", 0);
    // Checked before anything is allocated: with at most 256 rows and 256 columns, the product is
    // at most 65536 and the int32 index arithmetic can't overflow.
    if (mRows <= 0 || mColumns <= 0 || mRows > kMaxSide || mColumns > kMaxSide || !InGrid(mRow, mColumn)) {
        LogPrintf(GetLog(), "labyrinth %s: a grid of %d x %d with the start at %d, %d cannot be played",
                  GetName().c_str(), mRows, mColumns, mRow, mColumn);
        // Zero sides make InGrid refuse every cell, and the empty cell list makes the object
        // inert.
        mRows = 0;
        mColumns = 0;
        return;
    }

    const int32_t left = CoordinateOf(GetScreenX());
    const int32_t top = CoordinateOf(GetScreenY());
    const int32_t w = ClampCoordinate(width);
    const int32_t h = ClampCoordinate(height);
    mCells.resize(static_cast<size_t>(mRows * mColumns));
    mWalls.assign(mCells.size(), 0);
    for (int32_t i = 0; i < mRows; ++i) {
        for (int32_t j = 0; j < mColumns; ++j) {
            // With the left edge at 100 and cells 40 wide, column 2 starts at x 180. In a grid of
            // 5 columns, row 2, column 3 is stored at index 13.
            mCells[static_cast<size_t>(i * mColumns + j)] = TLabyrinthCell{left + j * w, top + i * h, w, h};
        }
    }
    std::vector<const TiXmlElement*> rows;
    XmlChildElements(desc, "map", rows);
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(mRows); ++i) {
        std::vector<std::string> entries;
        SplitString(XmlAttrString(rows[i], "row", ""), ' ', entries);
        for (size_t j = 0; j < entries.size() && j < static_cast<size_t>(mColumns); ++j) {
            // Only the value 1 makes a wall; other numbers leave the cell free.
            mWalls[i * static_cast<size_t>(mColumns) + j] = ParseLeadingInt(entries[j].c_str()) == 1 ? 1 : 0;
        }
    }
}

bool TLabyrinthObject::InGrid(int32_t row, int32_t column) const {
    return row >= 0 && row < mRows && column >= 0 && column < mColumns;
}

bool TLabyrinthObject::IsInert() const { return mCells.empty() || mBall == nullptr; }

bool TLabyrinthObject::IsWall(int32_t row, int32_t column) const {
    return InGrid(row, column) && mWalls[static_cast<size_t>(row * mColumns + column)] != 0;
}

const TLabyrinthCell* TLabyrinthObject::GetCell(int32_t row, int32_t column) const {
    return InGrid(row, column) ? &mCells[static_cast<size_t>(row * mColumns + column)] : nullptr;
}

int32_t TLabyrinthObject::CentreX(int32_t row, int32_t column) const {
    const TLabyrinthCell* cell = GetCell(row, column);
    // Halving drops the remainder, so a cell 45 wide has its centre 22 from its left edge. A cell
    // outside the grid gives 0.
    return cell != nullptr ? cell->x + cell->width / 2 : 0;
}

int32_t TLabyrinthObject::CentreY(int32_t row, int32_t column) const {
    const TLabyrinthCell* cell = GetCell(row, column);
    return cell != nullptr ? cell->y + cell->height / 2 : 0;
}

void TLabyrinthObject::LoadTextures() {
    TObject::LoadTextures();
    if (mBallLookedUp) return;
    // Set before the search, so a missing ball is looked for and logged once per XML load, not at
    // every texture load.
    mBallLookedUp = true;
    mBall = mBallName.empty() ? nullptr : FindChildById(mBallName);
    if (mBall == nullptr) {
        LogPrintf(GetLog(), "labyrinth %s: no ball %s among its objects", GetName().c_str(), mBallName.c_str());
    }
}

void TLabyrinthObject::UnloadTextures() { TObject::UnloadTextures(); }

void TLabyrinthObject::OnEnterRoom() { TObject::OnEnterRoom(); }

void TLabyrinthObject::PlaceBall(float x, float y) {
    if (mBall != nullptr) mBall->SetPosition(x, y, true);
}

void TLabyrinthObject::Refresh() {
    TObject::Refresh();
    if (IsInert()) return;
    // During a slide this is the destination's centre; the next Update puts the ball back on its
    // way.
    PlaceBall(static_cast<float>(CentreX(mRow, mColumn)), static_cast<float>(CentreY(mRow, mColumn)));
}

void TLabyrinthObject::Draw(float) { TObject::Draw(1.0f); }

bool TLabyrinthObject::Update(float seconds) {
    TObject::Update(seconds);
    if (!mSlide.active) return false;
    const bool finished = mSlide.Update(seconds);
    // Fractions are cut off so that the ball stands on whole pixels.
    PlaceBall(static_cast<float>(TruncToInt32(mSlide.currentX)), static_cast<float>(TruncToInt32(mSlide.currentY)));
    if (finished) {
        if (mBall != nullptr) mBall->Deactivate();
        if (mRow == mEndRow && mColumn == mEndColumn) {
            solved = true;
            FireEvent(0);
        }
    }
    return false;
}

bool TLabyrinthObject::IsPathFree(int32_t row, int32_t column) const {
    if (!InGrid(row, column)) return false;
    if (row == mRow && column != mColumn) {
        // Walks from the clicked cell towards the ball and stops short of the ball's own cell:
        // with the ball in column 5 and a click in column 2, it tests 2, 3 and 4.
        const int32_t step = column < mColumn ? 1 : -1;
        for (int32_t j = column; j != mColumn; j += step) {
            if (IsWall(row, j)) return false;
        }
        return true;
    }
    if (column == mColumn && row != mRow) {
        const int32_t step = row < mRow ? 1 : -1;
        for (int32_t i = row; i != mRow; i += step) {
            if (IsWall(i, column)) return false;
        }
        return true;
    }
    // Reached for a diagonal cell and for the ball's own cell, so neither counts as a move.
    return false;
}

void TLabyrinthObject::MoveBall(int32_t row, int32_t column) {
    // One of the two differences is 0 for a checked path, so the larger is the distance: columns 2
    // to 5 are 3 cells and take 0.3 seconds.
    const int32_t cells = std::max(std::abs(row - mRow), std::abs(column - mColumn));
    mSlide.StartSegment(static_cast<float>(CentreX(mRow, mColumn)), static_cast<float>(CentreY(mRow, mColumn)),
                        static_cast<float>(CentreX(row, column)), static_cast<float>(CentreY(row, column)),
                        kSecondsPerCell * static_cast<float>(cells), 0.0f, 0, false);
    // Changed only after the slide has taken its starting point from the old values.
    mRow = row;
    mColumn = column;
    if (mBall != nullptr) mBall->Activate();
}

bool TLabyrinthObject::OnClick(TSceneMouseEvent& event) {
    if (mLocked) return false;
    if (event.kind == kSceneMouseClick && !IsInert()) {
        for (int32_t i = 0; i < mRows; ++i) {
            bool moved = false;
            for (int32_t j = 0; j < mColumns; ++j) {
                const TLabyrinthCell& cell = mCells[static_cast<size_t>(i * mColumns + j)];
                // The right and bottom edges are excluded, so a click on a shared border belongs
                // to one cell only.
                if (event.x < cell.x || event.x >= cell.x + cell.width || event.y < cell.y ||
                    event.y >= cell.y + cell.height) {
                    continue;
                }
                if (IsPathFree(i, j)) {
                    MoveBall(i, j);
                    if (TGameSpace* root = GetRootOwner()) {
                        root->PlaySound("move");
                    } else {
                        PlaySoundIfNamed(mSound);
                    }
                    mNeedTool = false;
                    moved = true;
                    break;
                }
                PlaySoundByName("need_tool");
                // Stays set until a move succeeds or the object is loaded again, which keeps the
                // hint available.
                mNeedTool = true;
            }
            if (moved) break;
        }
    }
    // The base gets the click whether or not the ball moved, and its answer is the result.
    return TObject::OnClick(event);
}

std::string TLabyrinthObject::GetStateHint() const {
    return mNeedTool && !mHints.empty() ? mHints.front() : std::string();
}
