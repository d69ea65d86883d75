/*
 * Plays a picture along a route, carries its particle emitters with it and repeats the run after a
 * pause. The loader picks the picture source and the kind of route once, and the other methods
 * branch on those two choices. Update advances the route, then places particles and picture at the
 * resulting point. When a route ends, its listener call starts the pause tween, and the end of
 * that tween calls Reset, which begins the next run. The pause therefore advances only while
 * Update keeps being called.
 */
#include "scene/trajectory_mover_cadr_image2.h"

#include <algorithm>

#include "data/xml.h"
#include "scene/scene_paths.h"
#include "scene/trajectory_mover.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;

// The smaller of the usable ratios wins, so the whole picture fits: 200 by 100 into 100 by 100
// gives 0.5 and 1, hence 0.5. A side counts only if both its size and its limit are positive, and
// with no usable side the factor is 1.
float FitFactor(float w, float h, float fitWidth, float fitHeight) {
    float factor = 0.0f;
    if (w > 0.0f && fitWidth > 0.0f) factor = fitWidth / w;
    if (h > 0.0f && fitHeight > 0.0f) {
        const float byHeight = fitHeight / h;
        factor = factor > 0.0f ? std::min(factor, byHeight) : byHeight;
    }
    // A tiny size makes a huge factor, which the picture's moves are multiplied by too.
    return factor > 0.0f ? std::min(factor, static_cast<float>(kMaxXmlFactor)) : 1.0f;
}

// Lets the time and pause lists be shorter than the list of moves; a missing entry counts as 0.
float At(const std::vector<float>& list, size_t i) { return i < list.size() ? list[i] : 0.0f; }
}  // namespace

TParticleItem::~TParticleItem() = default;

void TParticleItem::Draw(float alpha) {
    if (!mVisible || !mEmitter) return;
    mEmitter->Render(alpha, static_cast<float>(mOffsetX) + mPositionX, static_cast<float>(mOffsetY) + mPositionY);
}

bool TParticleItem::Update(float seconds) {
    // An item without an emitter counts as done, so it cannot keep its group from reporting that
    // all are done.
    if (!mEmitter) return true;
    if (seconds != 0.0f) {
        mEmitter->Update(seconds);
        mEmitter->MoveParticles(seconds);
    }
    return mEmitter->stopped;
}

void TParticleItem::SetPosition(float x, float y, bool) {
    mPositionX = x;
    mPositionY = y;
}

void TParticleItem::Reset() {
    // The emitter restarts at its own location. The item's offset and position are added only when
    // rendering, so they must not be added here as well.
    if (mEmitter) mEmitter->Start(mEmitter->locationX, mEmitter->locationY);
}

void TParticleItem::Load(const TiXmlElement* element) {
    const std::string file = SafeAssetName(XmlAttrString(element, "particle", ""), "particle");
    mOffsetX = XmlAttrInt(element, "x", 0);
    mOffsetY = XmlAttrInt(element, "y", 0);
    mLayer = XmlAttrInt(element, "z", 0);
    mEmitter = std::make_unique<TParticleSystem>(file, TTextureHandle());
    if (XmlAttrBool(element, "active", false)) Reset();
}

TParticleVectors::~TParticleVectors() = default;

void TParticleVectors::Draw(float alpha) {
    for (auto& item : mItems) item->Draw(alpha);
}

bool TParticleVectors::Update(float seconds) {
    bool allDone = true;
    for (auto& item : mItems) {
        // The loop does not stop at the first unfinished item, since the remaining ones still need
        // their time step. An empty group answers true.
        if (!item->Update(seconds)) allDone = false;
    }
    return allDone;
}

void TParticleVectors::SetPosition(float x, float y, bool centre) {
    for (auto& item : mItems) item->SetPosition(x, y, centre);
}

void TParticleVectors::Reset() {
    for (auto& item : mItems) item->Reset();
}

void TParticleVectors::DrawLayer(int32_t layer, float alpha) {
    for (auto& item : mItems) {
        if (item->GetLayer() == layer) item->Draw(alpha);
    }
}

void TParticleVectors::Load(const TiXmlElement* element) {
    mItems.clear();
    std::vector<const TiXmlElement*> children;
    XmlChildElements(element, "object", children);
    for (const TiXmlElement* child : children) {
        auto item = std::make_unique<TParticleItem>();
        item->Load(child);
        mItems.push_back(std::move(item));
    }
}

TrajectoryMoverCadrImage2::TrajectoryMoverCadrImage2() {
    // Both movers hold a plain pointer back to this object, so it has to stay at the same address
    // while they can report an end.
    mFollower.listener = this;
    mLine.listener = this;
    mRestart.SetValue(0.0f);
}

TrajectoryMoverCadrImage2::~TrajectoryMoverCadrImage2() = default;

void TrajectoryMoverCadrImage2::Draw(float alpha) {
    mParticles.DrawLayer(-1, alpha);
    if (mUsesSheet) {
        mSheet.Draw(alpha);
    } else {
        mItems.Draw(alpha);
    }
    mParticles.DrawLayer(0, alpha);
}

bool TrajectoryMoverCadrImage2::Update(float seconds) {
    float x = static_cast<float>(mOffsetX);
    float y = static_cast<float>(mOffsetY);
    float pathAngle = 0.0f;
    // Types other than 0 and 1 keep this value: they stand at the offset with a path angle of 0
    // and always report an ended run.
    bool result = true;
    // A pause that the end of this frame's move starts is counted from the next frame on.
    const bool pausing = mRestart.running;
    if (mType == 0) {
        result = mFollower.Update(seconds);
        x += mFollower.GetX();
        y += mFollower.GetY();
        pathAngle = mFollower.GetAngle();
    } else if (mType == 1) {
        result = mLine.Update(seconds);
        x += mLine.currentX;
        y += mLine.currentY;
    }
    mPointX = x;
    mPointY = y;
    mParticles.Update(seconds);
    mParticles.SetPosition(x, y, false);
    if (mUsesSheet) {
        mSheet.Update(seconds);
        // The sheet is placed on whole pixels, with the fraction cut off, while the particles and
        // the item frames receive the exact point.
        mSheet.GetImage().SetPosition(static_cast<float>(static_cast<int32_t>(x)),
                                      static_cast<float>(static_cast<int32_t>(y)), false);
        mSheet.SetScale(mScale);
        // The path angle is subtracted, the same sign change that TTrajectoryMover::GetAngle
        // makes. Both terms are in radians.
        mSheet.SetAngle(mAddAngle - pathAngle);
    } else {
        mItems.Update(seconds);
        mItems.SetPosition(x, y, false);
        mItems.SetScaleXY(mScale, mScale);
        mItems.SetAngle(mAddAngle - pathAngle);
    }
    // The first flag was taken before the move, the second is read now: a pause that has just
    // begun waits one frame, and one no longer running is not advanced.
    if (pausing && mRestart.running) mRestart.Update(seconds);
    return result;
}

// The next Update places the picture from the route again, so a position set here lasts only until
// then. The stored point and the particles do not change.
void TrajectoryMoverCadrImage2::SetPosition(float x, float y, bool) {
    if (mUsesSheet) {
        mSheet.GetImage().SetPosition(static_cast<float>(static_cast<int32_t>(x)),
                                      static_cast<float>(static_cast<int32_t>(y)), false);
    } else {
        mItems.SetPosition(x, y, false);
    }
}

void TrajectoryMoverCadrImage2::Reset() {
    if (mUsesSheet) {
        mSheet.Play(-1);
    } else {
        mItems.Reset();
    }
    // The emitters are not restarted with the run. For type 2 there is no route to rewind, so only
    // the animation starts over.
    if (mType == 0) {
        mFollower.Reset();
    } else if (mType == 1) {
        mLine.Restart();
    }
}

void TrajectoryMoverCadrImage2::LoadTextures() {
    if (mUsesSheet) {
        mSheet.LoadTexture();
    } else {
        mItems.ReloadTextures();
    }
}

void TrajectoryMoverCadrImage2::ReleaseTextures() {
    if (mUsesSheet) {
        mSheet.GetImage().ReleaseTexture();
    } else {
        mItems.ReleaseTextures();
    }
}

void TrajectoryMoverCadrImage2::StartRestartPause() {
    // The running check keeps an end reported again during a pause from starting the count anew. A
    // delay of 0 or less means the run is not repeated from here.
    if (mRestartDelay > 0.0f && !mRestart.running) {
        mRestart.listener = this;
        mRestart.Start(0.0f, 1.0f, mRestartDelay, true);
    }
}

void TrajectoryMoverCadrImage2::OnTweenFinished(TTween&) {
    // The value goes back to 0 before the next run; only the end of this tween matters here, not
    // the values it passes through.
    mRestart.SetValue(0.0f);
    Reset();
}

void TrajectoryMoverCadrImage2::OnMoveObjFinished(MoveObj_t&) { StartRestartPause(); }

void TrajectoryMoverCadrImage2::OnPointTweenFinished(TPointTween&) { StartRestartPause(); }

void LoadTrajectoryMoverCadrImage2(const TiXmlElement* element, TrajectoryMoverCadrImage2& mover, float fitWidth,
                                   float fitHeight) {
    // A null element leaves the mover exactly as it was.
    if (element == nullptr) return;
    std::vector<const TiXmlElement*> items;
    XmlChildElements(element, "item", items);
    mover.mUsesSheet = items.empty();
    if (mover.mUsesSheet) {
        const std::string sheet = XmlAttrString(element, "filename", "");
        // The sheet reads its attributes from the element itself, so a corrected name could not be
        // handed to it. A name that SafeAssetName would change therefore means that no sheet is
        // loaded.
        if (SafeAssetName(sheet, "sprite sheet") == sheet) mover.mSheet.LoadFromXml(element, false, "");
    } else {
        mover.mItems.LoadFromXml(element, false);
        for (int32_t i = 0; i < mover.mItems.GetFrameCount(); ++i) {
            TCadrImage2::Frame* frame = mover.mItems.GetFrame(i);
            // The frame's name and the name held by its image are replaced together so that they
            // stay the same.
            frame->imageName = SafeAssetName(frame->imageName, "animation frame");
            frame->image.SetTextureName(frame->imageName);
        }
    }

    mover.mOffsetY = XmlAttrInt(element, "offy", 0);
    mover.mOffsetX = XmlAttrInt(element, "offx", 0);
    const float factor =
        FitFactor(XmlAttrFloat(element, "w", 0.0f), XmlAttrFloat(element, "h", 0.0f), fitWidth, fitHeight);
    // The product of two factors is kept a factor as well.
    const float bound = static_cast<float>(kMaxXmlFactor);
    // The fit factor multiplies the attribute: a scale of 3 with a factor of 0.5 gives 1.5. The
    // lower bound is negative, so a negative scale keeps its sign. The offsets read above are not
    // scaled.
    mover.mScale = std::clamp(XmlAttrFloat(element, "scale", 1.0f, kXmlFactors) * factor, -bound, bound);

    mover.SetTag(XmlAttrInt(element, "id", 0));
    const float moveTime = XmlAttrFloat(element, "movetime", 0.0f);
    mover.mAddAngle = XmlAttrFloat(element, "addangle", 0.0f) * kDegreesToRadians;
    mover.mRestartDelay = XmlAttrFloat(element, "startagaintime", 0.0f);
    mover.mType = XmlAttrInt(element, "trtype", 0);

    MoveObj_t& follower = mover.mFollower;
    const bool rotate = XmlAttrBool(element, "enablerotate", true);
    if (mover.mType == 1) {
        std::vector<TPoint> points;
        std::vector<float> times;
        std::vector<float> pauses;
        XmlPointList(element, "points", points);
        XmlFloatList(element, "movetime", times);
        XmlFloatList(element, "delayafter", pauses);
        TPointTween& line = mover.mLine;
        line.segments.clear();
        // Points are taken in pairs, start and end of one move, and a last point without a partner
        // is ignored. Five points give two moves, with i at 0 and 2, which use entries 0 and 1 of
        // the time and pause lists.
        for (size_t i = 0; i + 1 < points.size(); i += 2) {
            const size_t move = i / 2;
            line.segments.push_back(TPointSegment{
                static_cast<float>(points[i].x) * factor, static_cast<float>(points[i].y) * factor,
                static_cast<float>(points[i + 1].x) * factor, static_cast<float>(points[i + 1].y) * factor,
                At(times, move), At(pauses, move)});
        }
        if (!line.segments.empty()) {
            const TPointSegment s = line.segments[0];
            line.StartSegment(s.x0, s.y0, s.x1, s.y1, s.duration, s.pause, 0, false);
        }
    } else if (mover.mType == 2 || mover.mType == 0) {
        TSplinePath* path = nullptr;
        bool owned = false;
        if (mover.mType == 2) {
            std::vector<TPoint> points;
            XmlPointList(element, "points", points);
            if (!points.empty()) {
                path = new TSplinePath();
                for (const TPoint& p : points) {
                    // Scaled coordinates are cut to whole numbers: 15 with a factor of 0.5 becomes
                    // 7.
                    path->AddPoint(static_cast<int32_t>(static_cast<float>(p.x) * factor),
                                   static_cast<int32_t>(static_cast<float>(p.y) * factor));
                }
                // The lengths are computed after the last point is added and before the follower
                // receives the path, because a run in fixed time takes its speed from the length.
                ComputeSegmentLengths(*path);
                path->ComputeLength();
                owned = true;
            }
        } else {
            // This path belongs to the process-wide table, so owned stays false and the follower
            // must not delete it. It is also used unscaled, since changing its points would affect
            // other users of that table.
            path = FindTrajectory(XmlAttrString(element, "tr", ""));
        }
        if (path != nullptr) {
            // A path owned from an earlier load is freed before it is replaced. If no path was
            // found, this block is skipped and the follower keeps what it had.
            if (follower.ownsPath) delete follower.GetPath();
            follower.SetPath(path);
            follower.ownsPath = owned;
            follower.fixedTime = true;
            // With fixedTime set, speed holds the time for the whole path, not a velocity.
            follower.speed = moveTime;
            follower.angleFixed = !rotate;
        }
    }

    mover.mParticles.Load(element);
    // Reset comes last because it uses the type, the picture and the route loaded above.
    if (XmlAttrBool(element, "active", true)) mover.Reset();
}
