#pragma once
// A table of named spline paths. The process-wide one is filled at start-up from
// "trajectories.dat"; scene movers keep private ones.
//
// "trajectories.dat" (little-endian):
//   uint32  path count N
//   N records of
//     int32    point count n
//     char[20] name, up to the first NUL (all 20 bytes when there is none)
//     n points of 28 bytes: int32 x, y; float32 scale, angle offset, angle factor,
//                            scale factor, length
// The stored lengths are taken as they are (the tool that writes the file measures them);
// loading computes only each path's total. A path whose lengths do not add up to a finite
// total (a NaN or an infinity among them) could never be travelled to its end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/spline_path.h"

class TTrajectoryLibrary {
public:
    TTrajectoryLibrary() = default;
    TTrajectoryLibrary(const TTrajectoryLibrary&) = delete;
    TTrajectoryLibrary& operator=(const TTrajectoryLibrary&) = delete;
    ~TTrajectoryLibrary();

    // False when the file does not open (the table stays as it was). Otherwise the table
    // is replaced by the file's paths. A record whose point count is negative or needs
    // more bytes than remain ends the read with a log line: the complete paths before it
    // are kept and the answer is false. A path without a finite total length is left out
    // with a log line; the read goes on and the answer is false.
    bool Load(const std::string& fileName);
    // Loads from bytes in memory, as Load does after reading the file.
    bool LoadFromMemory(const uint8_t* data, size_t size, const std::string& fileName);
    // Frees every path; the library is then empty.
    void Clear();
    // Appends the path and takes ownership of it.
    void AddPath(TSplinePath* path);

    uint32_t GetCount() const { return static_cast<uint32_t>(mPaths.size()); }
    // Null outside the table.
    TSplinePath* GetPath(uint32_t index) const;
    // The first path whose name equals the name exactly, else null.
    TSplinePath* FindPath(const std::string& name) const;

private:
    std::vector<std::unique_ptr<TSplinePath>> mPaths;
};

// The process-wide library, filled by start-up.
TTrajectoryLibrary& GetTrajectoryLibrary();

// A new closed five-point path (x1, y1) -> mid + n * bulge -> (x2, y2) -> mid - n * bulge
// -> (x1, y1), n being the left normal of the direction; lengths and total computed. The
// path is appended to the library, which owns it, and also returned.
TSplinePath* MakeLoopPath(TTrajectoryLibrary& library, int32_t x1, int32_t y1, int32_t x2, int32_t y2, float bulge);
