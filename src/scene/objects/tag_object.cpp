/*
 * Deals, moves and checks numbered tiles on a grid whose cells each own a picture, a number and a
 * slide. LoadFromXml sets the cell centres, then shuffles the records and assigns them to the
 * cells. A click finds the cell that was hit, and MoveTo hands its picture and number to the empty
 * neighbour at once, so the slide run by Update only moves the picture on screen. The order is
 * checked when a slide ends, through the listener pointer set in the constructor. The locked flag
 * gates clicks and hints, and the placed flag tells Refresh whether to show cell 3.
 */
#include "scene/objects/tag_object.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "audio/shared_ops.h"
#include "core/log.h"
#include "data/buffer.h"
#include "data/saturate.h"
#include "data/xml.h"
#include "scene/objects/object_attributes.h"
#include "scene/objects/object_class_support.h"
#include "scene/scene_mouse_event.h"
#include "scene/scene_paths.h"
#include "scene/scene_random.h"

namespace {
constexpr int32_t kHiddenTile = 13;
constexpr int32_t kHiddenCell = 3;
// Also the home of tile 13, since cell k is home to number k + 1.
constexpr int32_t kActivatedCell = 12;
constexpr float kSlideSeconds = 0.08f;
}  // namespace

// The cell's x and y must be set before this, as the picture is placed there. An empty name stores
// 0 whatever number is passed, so a cell without a picture carries no number.
void TTagCell::Assign(const std::string& name, int32_t number) {
    slide = TPointTween();
    if (name.empty()) {
        image.reset();
        value = 0;
        return;
    }
    image = std::make_unique<StaticImage>();
    image->SetTextureName(name);
    image->SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    value = number;
}

TTagObject::TTagObject() {
    // The object holds its cells by value, so this pointer stays valid as long as they exist.
    for (TTagCell& cell : mCells) cell.listener = this;
}

TTagObject::~TTagObject() = default;

void TTagObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TTagObject> kAttributes[] = {
        {"move_sound", "", "", &TTagObject::mMoveSound},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    mHintIndex = 0;
    mPlaced = false;

    std::vector<const TiXmlElement*> positions;
    XmlChildElements(element, "pos", positions);
    for (int32_t k = 0; k < kCells; ++k) {
        TTagCell& cell = mCells[static_cast<size_t>(k)];
        const TiXmlElement* pos = static_cast<size_t>(k) < positions.size() ? positions[static_cast<size_t>(k)] : nullptr;
        cell.x = XmlAttrInt(pos, "x", 0);
        cell.y = XmlAttrInt(pos, "y", 0);
        // Cell 0 wants tile 1 and cell 14 wants tile 15. The 16 this gives the last cell is
        // replaced by 0 after the loop, because the gap belongs there.
        cell.homeNumber = k + 1;
        // Emptying the cells before the records are checked is what leaves the board empty on the
        // early return below.
        cell.Assign(std::string(), 0);
    }
    mCells[kCells - 1].homeNumber = 0;

    std::vector<const TiXmlElement*> images;
    XmlChildElements(element, "image", images);
    std::array<TRecord, kCells> records;
    std::array<bool, kCells> seen{};
    // Sixteen records in the range 0 to 15 with no repeat must hold each number once, so no search
    // for a missing number is needed.
    bool valid = images.size() == static_cast<size_t>(kCells);
    for (size_t i = 0; valid && i < images.size(); ++i) {
        const int32_t value = XmlAttrInt(images[i], "val", 0);
        if (value < 0 || value >= kCells || seen[static_cast<size_t>(value)]) {
            valid = false;
            break;
        }
        seen[static_cast<size_t>(value)] = true;
        const std::string name = SafeAssetName(XmlAttrString(images[i], "filename", ""), "tile picture");
        records[i] = TRecord{name.empty() ? std::string() : textureFolder + name, value};
    }
    // Without each number once the deal has no solvable order: the puzzle stays empty.
    mInert = !valid;
    if (mInert) {
        LogPrintf(GetLog(), "tag puzzle %s: %d image records, not the numbers 0 to 15 once each; the puzzle is inert",
                  GetName().c_str(), static_cast<int32_t>(images.size()));
        return;
    }
    Shuffle(records);
    for (int32_t k = 0; k < kCells; ++k) {
        const TRecord& record = records[static_cast<size_t>(k)];
        mCells[static_cast<size_t>(k)].Assign(record.name, record.value);
    }
    // Has to follow the deal: visibility belongs to the picture that lies in the cell, not to the
    // cell itself.
    ShowCell(kHiddenCell, false);
}

void TTagObject::Shuffle(std::array<TRecord, kCells>& records) const {
    const auto moveFirst = [&records](int32_t value, size_t to) {
        const auto it = std::find_if(records.begin(), records.end(), [value](const TRecord& r) { return r.value == value; });
        if (it != records.end()) std::swap(*it, records[to]);
    };
    // Counts the pairs in which a larger number stands before a smaller one, leaving out 0. The
    // order 2, 1, 3 has one such pair.
    const auto inversions = [&records]() {
        int32_t count = 0;
        for (size_t a = 0; a < records.size(); ++a) {
            for (size_t b = a + 1; b < records.size(); ++b) {
                if (records[b].value != 0 && records[b].value < records[a].value) ++count;
            }
        }
        return count;
    };
    for (int32_t draw = 0; draw < kMaxShuffles; ++draw) {
        // Fisher-Yates shuffle: record i trades with one at 0 to i and may stay where it is.
        for (size_t i = 1; i < records.size(); ++i) {
            const size_t j = static_cast<size_t>(SceneRand()) % (i + 1);
            std::swap(records[i], records[j]);
        }
        // Both fixed records are put in place before the parity test, since each swap can change
        // the count. The second swap cannot disturb tile 13, because cell 3 neither holds 0 by
        // then nor is the last cell.
        moveFirst(kHiddenTile, kHiddenCell);
        moveFirst(0, kCells - 1);
        // With four columns and the gap in the last cell, an order is solvable exactly when this
        // count is even. A board with only 1 and 2 exchanged has a count of 1 and is drawn again.
        if (inversions() % 2 == 0) return;
    }
    // Swapping two tiles outside the fixed cells changes the count by an odd number.
    std::swap(records[0], records[1]);
}

void TTagObject::ShowCell(int32_t cell, bool visible) {
    if (StaticImage* image = mCells[static_cast<size_t>(cell)].image.get()) image->SetVisible(visible);
}

void TTagObject::LoadTextures() {
    TObject::LoadTextures();
    for (TTagCell& cell : mCells) {
        if (cell.image) LoadImageTexture(*cell.image);
    }
}

void TTagObject::UnloadTextures() {
    TObject::UnloadTextures();
    for (TTagCell& cell : mCells) {
        if (cell.image) cell.image->ReleaseTexture();
    }
}

void TTagObject::Refresh() {
    TObject::Refresh();
    if (mPlaced) ShowCell(kHiddenCell, true);
}

// A hidden tile keeps its cell and number but takes no clicks, because OnClick passes over
// invisible pictures. If cell 12 is empty, only the hint index changes.
void TTagObject::Activate(int32_t, int32_t, int32_t) {
    ShowCell(kActivatedCell, false);
    ++mHintIndex;
}

void TTagObject::Unlock() {
    ++mHintIndex;
    mLocked = false;
    mPlaced = true;
    ShowCell(kHiddenCell, true);
}

std::string TTagObject::GetStateHint() const {
    // Activate and Unlock raise the index without a limit, so this test is what ends the hints:
    // with two entries, index 2 gives an empty text.
    if (!mLocked || mHintIndex < 0 || static_cast<size_t>(mHintIndex) >= mLockedHints.size()) return std::string();
    return mLockedHints[static_cast<size_t>(mHintIndex)];
}

void TTagObject::Draw(float) {
    TObject::Draw(1.0f);
    if (!mVisible) return;
    for (TTagCell& cell : mCells) {
        if (cell.image) cell.image->Draw(1.0f);
    }
}

bool TTagObject::Update(float seconds) {
    TObject::Update(seconds);
    for (TTagCell& cell : mCells) {
        if (!cell.slide.active) continue;
        const bool finished = cell.slide.Update(seconds);
        // The slide sits in the cell the tile has moved to, so the picture it drives is already
        // that cell's own.
        if (cell.image) cell.image->SetPosition(cell.slide.currentX, cell.slide.currentY, true);
        if (finished && cell.listener != nullptr) cell.listener->OnTileMoved();
    }
    return false;
}

int32_t TTagObject::FindEmptyNeighbour(int32_t row, int32_t column) const {
    static constexpr int32_t kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : kSteps) {
        const int32_t r = row + step[0];
        const int32_t c = column + step[1];
        // Without the column test, the right neighbour of cell 7 (row 1, column 3) would come out
        // as 4 * 1 + 4 = 8, the first cell of the next row.
        if (r < 0 || r >= kSide || c < 0 || c >= kSide) continue;
        if (mCells[static_cast<size_t>(kSide * r + c)].IsEmpty()) return kSide * r + c;
    }
    return -1;
}

void TTagObject::MoveTo(int32_t source, int32_t target) {
    TTagCell& from = mCells[static_cast<size_t>(source)];
    TTagCell& to = mCells[static_cast<size_t>(target)];
    // A tile that is still sliding cannot be moved on until it arrives.
    if (to.value != 0 || from.slide.active || to.slide.active) return;
    // Moving the pointer leaves the source without a picture, which is what FindEmptyNeighbour
    // looks for. The numbers must change along with it, since IsSolvedOrder reads nothing else.
    to.image = std::move(from.image);
    to.value = from.value;
    from.value = 0;
    to.slide.StartSegment(static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(to.x),
                          static_cast<float>(to.y), kSlideSeconds, 0.0f, 0, false);
}

bool TTagObject::OnClick(TSceneMouseEvent& event) {
    if (mLocked) return false;
    if (event.kind == kSceneMouseClick) {
        for (int32_t k = 0; k < kCells; ++k) {
            const TTagCell& cell = mCells[static_cast<size_t>(k)];
            if (!cell.image || !cell.image->IsVisible() || !ImageHitAt(*cell.image, event.x, event.y)) continue;
            const int32_t empty = FindEmptyNeighbour(k / kSide, k % kSide);
            if (empty >= 0) {
                PlaySoundIfNamed(mMoveSound);
                MoveTo(k, empty);
                // The search must stop after a move. A tile going from cell 5 to cell 6 still
                // stands under the pointer, and the loop would meet it again at 6.
                break;
            }
            PlayRootSound("wrong");
        }
    }
    return TObject::OnClick(event);
}

bool TTagObject::IsSolvedOrder() const {
    // RestoreState can fill the cells without touching this flag, so an inert puzzle answers false
    // whatever they hold.
    if (mInert) return false;
    return std::all_of(mCells.begin(), mCells.end(), [](const TTagCell& c) { return c.value == c.homeNumber; });
}

void TTagObject::OnTileMoved() {
    if (!IsSolvedOrder()) return;
    PlayRootSound("onwin");
    FireEvent(0);
}

void TTagObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteU32(static_cast<uint32_t>(mHintIndex));
    buffer.WriteByte(mPlaced ? 1 : 0);
    for (const TTagCell& cell : mCells) {
        // Cell records differ in length, so each gets a sub-buffer of its own: an empty cell
        // writes just its 0, a tile adds its name and centre.
        TBufferBin record;
        record.WriteU32(static_cast<uint32_t>(cell.value));
        // A cell holds a number exactly while it holds a picture.
        if (cell.value != 0 && cell.image) {
            record.WriteString(cell.image->GetTextureName());
            record.WriteU32(static_cast<uint32_t>(TruncToInt32(cell.image->GetX())));
            record.WriteU32(static_cast<uint32_t>(TruncToInt32(cell.image->GetY())));
        }
        buffer.WriteSubBuffer(record);
    }
}

void TTagObject::RestoreState(TBaseBuffer& buffer) {
    // The reads follow the order of SaveState. Visibility is not in the record; Refresh shows cell
    // 3 according to the placed flag read here.
    TObject::RestoreState(buffer);
    mHintIndex = static_cast<int32_t>(buffer.ReadU32());
    mPlaced = buffer.ReadByte() != 0;
    for (TTagCell& cell : mCells) {
        TBufferBin record;
        buffer.ReadSubBuffer(record);
        // A slide left running would pull the restored picture back onto its old path at the next
        // Update.
        cell.slide = TPointTween();
        cell.value = static_cast<int32_t>(record.ReadU32());
        if (cell.value == 0) {
            cell.image.reset();
            continue;
        }
        const std::string name = SafeAssetName(record.ReadString(), "tile picture");
        const int32_t x = static_cast<int32_t>(record.ReadU32());
        const int32_t y = static_cast<int32_t>(record.ReadU32());
        if (!cell.image) cell.image = std::make_unique<StaticImage>();
        cell.image->SetTextureName(name);
        cell.image->SetPosition(static_cast<float>(ClampCoordinate(x)), static_cast<float>(ClampCoordinate(y)), true);
    }
}
