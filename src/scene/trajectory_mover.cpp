/*
 * Works out where a moving point stands in each frame, in two separate ways. The trajectory mover
 * loads a table of paths with one time for each, Start builds a follower on the indexed path,
 * Update advances it and the getters read from it. That follower points into the mover's own
 * table, so it must not outlive the paths. The arc motion has no path: it steps an angle by the
 * time passed and turns it into a point through the ellipse's radius at that angle.
 */
#include "scene/trajectory_mover.h"

#include <algorithm>
#include <cmath>

#include "data/buffer.h"
#include "data/xml.h"
#include "scene/scene_paths.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

TSplinePath* FindTrajectory(const std::string& name) { return GetTrajectoryLibrary().FindPath(name); }

TTrajectoryMover::TTrajectoryMover(const TTrajectoryMover& other)
    : mPathIndex(other.mPathIndex),
      mTrajectoryFile(other.mTrajectoryFile),
      mTimes(other.mTimes),
      mCalcAngle(other.mCalcAngle) {
    // The paths are cloned because a follower points into its own mover's table; sharing them
    // would tie the copy to the lifetime of the source.
    for (uint32_t i = 0; i < other.mPaths.GetCount(); ++i) mPaths.AddPath(new TSplinePath(*other.mPaths.GetPath(i)));
    // A run in progress goes on in the copy from the same point of its own path.
    if (!other.mRunning || !other.mFollower) return;
    // Start puts a new follower at the beginning of the copied path, and one update by the time
    // already travelled brings it level with the source.
    TTrajectoryMover::Start();
    if (mFollower && mFollower->Update(other.mFollower->GetTravelTime())) mRunning = false;
}

TTrajectoryMover::~TTrajectoryMover() = default;

void TTrajectoryMover::Load(const TiXmlElement* element) {
    mTrajectoryFile = XmlAttrString(element, "trajfile", "");
    mCalcAngle = XmlAttrBool(element, "calc_angle", true);
    mPathIndex = XmlAttrInt(element, "trajindex", 0);
    if (mTrajectoryFile != "ellipse") {
        const std::string file = SafeAssetName(mTrajectoryFile, "trajfile");
        if (!file.empty()) mPaths.Load(file);
    } else {
        const int32_t x1 = XmlAttrInt(element, "elipsex1", 0);
        const int32_t y1 = XmlAttrInt(element, "elipsey1", 0);
        const int32_t w = XmlAttrInt(element, "elipsew", 0);
        const int32_t h = XmlAttrInt(element, "elipseh", 0);
        const float bulge = static_cast<float>(XmlAttrInt(element, "amplituda", 0));
        // The rectangle comes as a corner and a size but is passed on as two corners: x 10 with
        // width 200 gives 10 and 210.
        MakeLoopPath(mPaths, x1, y1, x1 + w, y1 + h, bulge);
    }
    if (XmlAttrBool(element, "normalize", false)) {
        const int32_t x = XmlAttrInt(element, "x", 0);
        const int32_t y = XmlAttrInt(element, "y", 0);
        for (uint32_t i = 0; i < mPaths.GetCount(); ++i) mPaths.GetPath(i)->MoveTo(x, y);
    }
    std::vector<float> listed;
    XmlFloatList(element, "time", listed);
    // Each path gets one time. Missing or zero entries take the first time and surplus ones are
    // dropped: with four paths, a list of 2, 0, 3 becomes 2, 2, 3, 2.
    mTimes.assign(mPaths.GetCount(), 0.0f);
    std::copy_n(listed.begin(), std::min(listed.size(), mTimes.size()), mTimes.begin());
    for (size_t i = 1; i < mTimes.size(); ++i) {
        if (mTimes[i] == 0.0f) mTimes[i] = mTimes[0];
    }
}

void TTrajectoryMover::Update(float seconds) {
    if (!mRunning || !mFollower) return;
    // The follower is kept when the run ends, so the getters still report its last point until
    // Stop or a new Start.
    if (mFollower->Update(seconds)) mRunning = false;
}

void TTrajectoryMover::Start() {
    // A call during a run changes nothing, so Restart does not rewind either unless Stop comes
    // first. The test for a negative index must precede the cast, which would turn -1 into a huge
    // unsigned number.
    if (mRunning || mPathIndex < 0 || static_cast<uint32_t>(mPathIndex) >= mPaths.GetCount()) return;
    mRunning = true;
    // Covering the path in a fixed time is a constant speed of length / time along it,
    // and a time of 0 simply covers it at once.
    mFollower = std::make_unique<MoveObj_t>(mTimes[static_cast<size_t>(mPathIndex)],
                                            mPaths.GetPath(static_cast<uint32_t>(mPathIndex)));
    mFollower->fixedTime = true;
    mFollower->angleFixed = !mCalcAngle;
    mFollower->Reset();
}

float TTrajectoryMover::GetX() const { return mFollower ? mFollower->GetX() : 0.0f; }

float TTrajectoryMover::GetY() const { return mFollower ? mFollower->GetY() : 0.0f; }

float TTrajectoryMover::GetAngle() const { return mFollower ? -mFollower->GetAngle() : 0.0f; }

void TTrajectoryMover::Stop() {
    mFollower.reset();
    mRunning = false;
}

void TTrajectoryMover::Clear() {
    // The follower goes first because it points to a path of the table being cleared.
    Stop();
    mPaths.Clear();
}

float TArcMotion::Radius(float degrees) const {
    const float a = static_cast<float>(std::max(w, h)) / 2.0f;
    const float b = static_cast<float>(std::min(w, h)) / 2.0f;
    if (!(a > 0.0f)) return 0.0f;
    // Polar form of an ellipse about its centre. For 200 by 100, a is 100, b is 50 and this is
    // 0.75; at 0 degrees the root below is 0.5 and the radius 100, at 90 degrees the root is 1 and
    // the radius 50.
    const float e2 = 1.0f - b * b / (a * a);
    // Measured from the long axis: the horizontal one of a wide rectangle, the vertical
    // one of a tall rectangle, so the point stays inside the rectangle either way.
    const float t = degrees * kDegreesToRadians;
    const float along = w >= h ? std::cos(t) : std::sin(t);
    const float denominator = std::sqrt(std::max(0.0f, 1.0f - e2 * along * along));
    // A flat rectangle: the ellipse is its long middle line, reached only at its ends.
    if (!(denominator > 0.0f)) return a;
    return b / denominator;
}

void TArcMotion::Start(const TArcRect& rect, float start, float end, float seconds, bool clockwiseSweep, bool reset,
                       int32_t loop) {
    x = rect.x;
    y = rect.y;
    w = rect.w;
    h = rect.h;
    startAngle = start;
    endAngle = end;
    currentAngle = start;
    duration = seconds;
    clockwise = clockwiseSweep;
    loopCount = loop;
    centerX = x + w / 2;
    centerY = y + h / 2;
    elapsed = 0.0f;
    running = false;
    // Without a reset, finished and lapCounter keep their old values. The current point is not set
    // here in either case; the first moving Update computes it.
    if (reset) {
        running = true;
        finished = false;
        lapCounter = 0;
    }
}

bool TArcMotion::Update(float seconds) {
    if (elapsed < duration && running) {
        float sweep = clockwise ? endAngle - startAngle : startAngle - endAngle;
        // The sweep is brought into positive range so that it can cross 0 degrees: clockwise from
        // 270 to 90 gives -180, which becomes 180.
        if (sweep < 0.0f) sweep += 360.0f;
        const float step = sweep * seconds / duration;
        currentAngle += clockwise ? step : -step;
        if (currentAngle >= 360.0f) currentAngle -= 360.0f;
        if (currentAngle < 0.0f) currentAngle += 360.0f;
        const float r = Radius(currentAngle);
        const float t = currentAngle * kDegreesToRadians;
        // The offsets are subtracted, so 0 degrees lies left of the centre and 90 degrees towards
        // smaller y.
        currentX = static_cast<int32_t>(static_cast<float>(centerX) - std::cos(t) * r);
        currentY = static_cast<int32_t>(static_cast<float>(centerY) - std::sin(t) * r);
        elapsed += seconds;
        if (elapsed < duration) return false;
    }
    if (running) {
        // Laps are counted over the whole run; only an endless motion starts each lap afresh.
        ++lapCounter;
        // With a loop count of 4 the counter goes on at 1 and 2 and ends the run at 3. Both a
        // finished lap and a finished run answer true; the finished flag tells them apart. A new
        // lap resets the time but not the angle, so full turns join without a jump.
        if (loopCount == -1 || lapCounter < loopCount - 1) {
            if (loopCount == -1) lapCounter = 0;
            elapsed = 0.0f;
            return true;
        }
    }
    running = false;
    finished = true;
    return true;
}

void TArcMotion::LoadState(TBaseBuffer& buffer) {
    // The order must match SaveState. The rectangle, the duration and the lap counter are not in
    // the record, so Start has to supply the motion before its state is read, or it would
    // overwrite what was loaded.
    currentAngle = buffer.ReadFloat();
    elapsed = buffer.ReadFloat();
    running = buffer.ReadByte() != 0;
    finished = buffer.ReadByte() != 0;
}

void TArcMotion::SaveState(TBaseBuffer& buffer) const {
    buffer.WriteFloat(currentAngle);
    buffer.WriteFloat(elapsed);
    buffer.WriteByte(running ? 1 : 0);
    buffer.WriteByte(finished ? 1 : 0);
}
