#pragma once
// Movers that carry scene drawables along paths.
//
// TTrajectoryMover follows one path of its own table (read from a trajectory file, or a
// closed loop built round a rectangle) in a fixed time per path; the path effector drives
// it. TArcMotion runs a point round the ellipse inscribed in a rectangle, lap after lap;
// the arc mover object drives it. Both leave drawing to their owner, who reads the
// position (and angle) after each update.
//
// TArcMotion state record: current angle, elapsed (floats as thousandths), running,
// finished (bytes).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/move_obj.h"
#include "gfx/trajectory_library.h"

class TBaseBuffer;
class TiXmlElement;

// The path of the process-wide table ("trajectories.dat") with exactly that name, else null.
TSplinePath* FindTrajectory(const std::string& name);

class TTrajectoryMover {
public:
    TTrajectoryMover() = default;
    // A copy has the same paths, index, angle rule and times, and the same run: a copy of
    // a running mover runs on from the same point.
    TTrajectoryMover(const TTrajectoryMover& other);
    TTrajectoryMover& operator=(const TTrajectoryMover&) = delete;
    virtual ~TTrajectoryMover();

    // "trajfile" (or "ellipse" with "elipsex1", "elipsey1", "elipsew", "elipseh",
    // "amplituda"), "calc_angle", "trajindex", "normalize" to ("x", "y"), "time".
    virtual void Load(const TiXmlElement* element);
    // Advances the follower; the run ends when it reaches the end of its path.
    virtual void Update(float seconds);
    // A new run of the indexed path in its time; nothing while running, without paths or
    // with an index outside the table. A time of 0 covers the path at once.
    virtual void Start();
    virtual bool IsRunning() const { return mRunning; }
    virtual float GetX() const;
    virtual float GetY() const;
    // The follower's angle negated (radians).
    virtual float GetAngle() const;
    virtual void Stop();
    virtual void Clear();
    virtual void Restart() { Start(); }

    const TTrajectoryLibrary& GetPaths() const { return mPaths; }
    const std::vector<float>& GetTimes() const { return mTimes; }
    int32_t GetPathIndex() const { return mPathIndex; }
    bool GetCalcAngle() const { return mCalcAngle; }
    const std::string& GetTrajectoryFile() const { return mTrajectoryFile; }
    const MoveObj_t* GetFollower() const { return mFollower.get(); }

private:
    TTrajectoryLibrary mPaths;
    std::unique_ptr<MoveObj_t> mFollower;
    int32_t mPathIndex = 0;
    std::string mTrajectoryFile;
    std::vector<float> mTimes;
    bool mRunning = false;
    bool mCalcAngle = true;
};

struct TArcRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

struct TArcMotion {
    // The ellipse's radius at the angle (degrees); 0 for an empty rectangle.
    float Radius(float degrees) const;
    // Stores the motion; with `reset` it runs from lap 0, without it stays still.
    void Start(const TArcRect& rect, float startAngle, float endAngle, float duration, bool clockwise, bool reset,
               int32_t loop);
    // True when a lap ended or the motion is not running. A loop count of -1 runs for
    // ever; a count n above 2 runs n - 1 laps, any other count one lap.
    bool Update(float seconds);
    void LoadState(TBaseBuffer& buffer);
    void SaveState(TBaseBuffer& buffer) const;

    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float currentAngle = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    bool running = false;
    bool finished = false;
    bool clockwise = false;
    int32_t currentX = 0;
    int32_t currentY = 0;
    int32_t centerX = 0;
    int32_t centerY = 0;
    int32_t loopCount = 0;
    int32_t lapCounter = 0;
};
