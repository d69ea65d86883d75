/*
 * Draws a repeating part of an image by cutting a texture window into cells and drawing the image
 * once for each. Draw calls PlacePieces, which takes its cells from SplitWindow, which cuts each
 * axis with Cuts. The object's own image is moved and re-cropped for every piece and put back at
 * the end. The scrolling kind only shifts v1 and v2 in Update; since the window is cut afresh at
 * each draw, nothing else has to be told.
 */
#include "scene/objects/uv_object.h"

#include <cmath>

#include "core/log.h"
#include "gfx/texture.h"
#include "scene/objects/object_attributes.h"

namespace {
// A whole number this close to the window's end cuts nothing off.
constexpr double kCutTolerance = 0.000001;

// The cut points from a to b: a, every whole number strictly between, b; no more than
// `limit` cells, the window shortened to them.
std::vector<double> Cuts(double a, double b, int32_t limit) {
    std::vector<double> cuts{a};
    // Starting above floor(a) keeps a whole-number a from being listed twice. From 0.25 to 2.5 the
    // cuts are 0.25, 1, 2 and 2.5, which make three cells.
    for (double k = std::floor(a) + 1.0; k < b && std::fabs(k - b) > kCutTolerance; k += 1.0) {
        cuts.push_back(k);
        // One more point than `limit` bounds `limit` cells, so b is left out: with 16, a window
        // from 0 to 40 ends at 16. This also ends the loop for huge values, where adding 1 no
        // longer changes a double.
        if (static_cast<int32_t>(cuts.size()) > limit) return cuts;
    }
    cuts.push_back(b);
    return cuts;
}
}  // namespace

TUVObject::~TUVObject() = default;

void TUVObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TUVObject> kAttributes[] = {
        {"u1", "", 0.0f, &TUVObject::u1},
        {"v1", "", 0.0f, &TUVObject::v1},
        {"u2", "", 1.0f, &TUVObject::u2},
        {"v2", "", 1.0f, &TUVObject::v2},
    };
    ReadObjectAttributes(element, *this, kAttributes);
}

std::vector<TUVObject::TCell> TUVObject::SplitWindow() const {
    std::vector<TCell> cells;
    // The negated comparisons reject NaN as well as an empty or reversed window. What passes gives
    // at least two cuts per axis, which the `size() - 1` below counts on.
    if (!(u1 < u2) || !(v1 < v2) || !std::isfinite(u1) || !std::isfinite(u2) || !std::isfinite(v1) ||
        !std::isfinite(v2)) {
        return cells;
    }
    const std::vector<double> us = Cuts(u1, u2, kMaxCuts);
    const std::vector<double> vs = Cuts(v1, v2, kMaxCuts);
    cells.reserve((us.size() - 1) * (vs.size() - 1));
    for (size_t i = 0; i + 1 < us.size(); ++i) {
        for (size_t j = 0; j + 1 < vs.size(); ++j) cells.push_back(TCell{us[i], vs[j], us[i + 1], vs[j + 1]});
    }
    return cells;
}

std::vector<TUVPiece> TUVObject::PlacePieces(int32_t x, int32_t y, int32_t w, int32_t h, float angle, float scaleX,
                                              float scaleY) const {
    std::vector<TUVPiece> pieces;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double width = w;
    const double height = h;
    for (const TCell& cell : SplitWindow()) {
        TUVPiece p;
        // The fraction moves a cell into the image, negative ones too: u from -0.25 to 0 on a
        // width of 200 starts at 150 and is 50 wide.
        p.srcX = static_cast<float>((cell.u0 - std::floor(cell.u0)) * width);
        p.srcY = static_cast<float>((cell.v0 - std::floor(cell.v0)) * height);
        p.srcW = static_cast<float>((cell.u1 - cell.u0) * width);
        p.srcH = static_cast<float>((cell.v1 - cell.v0) * height);
        // The distance from the window's corner, scaled before it is turned: with u1 0.25, width
        // 200 and scale 2, the cell at u 1 lies 300 along the turned axis.
        const double j = (cell.u0 - u1) * width * scaleX;
        const double k = (cell.v0 - v1) * height * scaleY;
        p.x = static_cast<float>(x + j * c - k * s);
        p.y = static_cast<float>(y + k * c + j * s);
        pieces.push_back(p);
    }
    return pieces;
}

void TUVObject::Draw(float) {
    if (!mVisible || !mImage) return;
    const TTextureHandle texture = mImage->GetTexture();
    if (!texture) return;
    const float x = static_cast<float>(CoordinateOf(mImage->GetX()));
    const float y = static_cast<float>(CoordinateOf(mImage->GetY()));
    TDrawParams& params = mImage->GetParams();
    const std::vector<TUVPiece> pieces =
        PlacePieces(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(texture->GetWidth()),
                    static_cast<int32_t>(texture->GetHeight()), mImage->GetAngle(), mImage->GetScaleX(),
                    mImage->GetScaleY());
    for (const TUVPiece& piece : pieces) {
        params.SetSourceRect(piece.srcX, piece.srcY, piece.srcW, piece.srcH);
        mImage->SetPosition(piece.x, piece.y, false);
        mImage->Draw(1.0f);
    }
    // The pieces wrote to the image's own parameters and position; left as they are, the last
    // piece would be the starting state of the next draw.
    params.SetSourceRect(0.0f, 0.0f, 0.0f, 0.0f);
    params.flags &= ~kDrawUseSource;
    mImage->SetPosition(x, y, false);
}

TUVSpinObject::~TUVSpinObject() = default;

void TUVSpinObject::LoadFromXml(const TiXmlElement* element, const std::string& textureFolder) {
    TUVObject::LoadFromXml(element, textureFolder);
    static const TObjectAttr<TUVSpinObject> kAttributes[] = {
        {"time", "", 15.0f, &TUVSpinObject::mTime},
        {"stime", "", 0.0f, &TUVSpinObject::mStartTime},
        {"asc", "", true, &TUVSpinObject::mAscending},
    };
    ReadObjectAttributes(element, *this, kAttributes);
    // Update adds the scroll to these loaded edges, not to the current window, so rounding errors
    // do not pile up.
    mRestV1 = v1;
    mRestV2 = v2;
    if (mStartTime > 0.0f) mStartDelay.Start(mStartTime);
}

// One unit of v is a whole repeat, so the end of a pass looks like its start and the restart shows
// no jump.
void TUVSpinObject::StartScroll() { mScroll.Start(0.0f, mAscending ? 1.0f : -1.0f, mTime, true); }

bool TUVSpinObject::Update(float seconds) {
    TObject::Update(seconds);
    if (mStartDelay.IsActive()) {
        // The update that ends the rest only starts the scroll; the window moves from the next one
        // on.
        if (mStartDelay.Update(seconds)) StartScroll();
        return false;
    }
    mScroll.Update(seconds);
    v1 = mRestV1 + mScroll.value;
    v2 = mRestV2 + mScroll.value;
    if (mScroll.finished) StartScroll();
    return false;
}
