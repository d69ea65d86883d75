/*
 * Reads spline paths from a binary table, keeps them for lookup by index or name, and builds
 * closed loop paths in code. Load gathers the whole file into memory and hands it to
 * LoadFromMemory, which checks each record against the bytes left before reading it. The library
 * owns its paths; the pointers it gives out stay valid while the table grows, but not past Clear
 * or a new load.
 */
#include "gfx/trajectory_library.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/file_layer.h"
#include "core/log.h"
#include "data/saturate.h"

namespace {

constexpr size_t kRecordHeaderBytes = 4 + TSplinePath::kNameBytes;
// Seven fields of four bytes each, in the order the point loop reads them.
constexpr size_t kPointBytes = 28;

// Little-endian reads from a range whose length the caller has checked.
uint32_t ReadU32(const uint8_t* p) {
    // Each byte is widened before the shift, since a byte of 128 or more shifted by 24 would
    // overflow a signed int. Bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

float ReadF32(const uint8_t* p) {
    const uint32_t bits = ReadU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

TTrajectoryLibrary::~TTrajectoryLibrary() { Clear(); }

bool TTrajectoryLibrary::Load(const std::string& fileName) {
    TFileHandle file;
    if (!file.Open(fileName, false)) return false;
    std::vector<uint8_t> bytes;
    // The reported size only saves reallocations; the loop below reads until the stream gives
    // nothing more.
    if (file.GetSize() > 0) bytes.reserve(static_cast<size_t>(file.GetSize()));
    std::FILE* stream = file.GetStream();
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    file.Close();
    return LoadFromMemory(bytes.data(), bytes.size(), fileName);
}

bool TTrajectoryLibrary::LoadFromMemory(const uint8_t* data, size_t size, const std::string& fileName) {
    // From here on the old paths are gone, even when the new data proves too short.
    Clear();
    if (size < 4) {
        LogPrintf(GetLog(), "%s: too short for its path count (%zu bytes)", fileName.c_str(), size);
        return false;
    }
    const uint32_t pathCount = ReadU32(data);
    size_t offset = 4;
    bool complete = true;
    for (uint32_t index = 0; index < pathCount; ++index) {
        // Cannot wrap below zero: offset advances only over records already found to fit.
        const size_t remaining = size - offset;
        if (remaining < kRecordHeaderBytes) {
            LogPrintf(GetLog(), "%s: path %u of %u is cut off; %u paths read", fileName.c_str(), index, pathCount,
                      GetCount());
            return false;
        }
        const uint8_t* record = data + offset;
        const int32_t pointCount = ReadI32(record);
        const size_t pointBytes = remaining - kRecordHeaderBytes;
        // Dividing the bytes left avoids a product that could overflow, and bounds the resize
        // below. With 100 bytes after the header, 100 / 28 = 3, so a count of 4 is refused. The
        // sign is tested first because a negative count would turn huge in the cast.
        if (pointCount < 0 || static_cast<size_t>(pointCount) > pointBytes / kPointBytes) {
            LogPrintf(GetLog(), "%s: path %u of %u has a bad point count %d; %u paths read", fileName.c_str(), index,
                      pathCount, pointCount, GetCount());
            return false;
        }

        auto path = std::make_unique<TSplinePath>();
        const char* name = reinterpret_cast<const char*>(record + 4);
        size_t nameLength = 0;
        while (nameLength < TSplinePath::kNameBytes && name[nameLength] != '\0') ++nameLength;
        path->name.assign(name, nameLength);

        path->points.resize(static_cast<size_t>(pointCount));
        const uint8_t* p = record + kRecordHeaderBytes;
        for (TPathPoint& point : path->points) {
            point.x = ReadI32(p);
            point.y = ReadI32(p + 4);
            point.scale = ReadF32(p + 8);
            point.angleOffset = ReadF32(p + 12);
            point.angleFactor = ReadF32(p + 16);
            point.scaleFactor = ReadF32(p + 20);
            point.length = ReadF32(p + 24);
            p += kPointBytes;
        }
        path->ComputeLength();
        // Advanced before the length check, so that leaving a path out still moves on to the next
        // record. Later paths then sit at a lower table index than their position in the file.
        offset += kRecordHeaderBytes + static_cast<size_t>(pointCount) * kPointBytes;
        if (!std::isfinite(path->totalLength)) {
            LogPrintf(GetLog(), "%s: path %u (%s) has no finite length; left out", fileName.c_str(), index,
                      path->name.c_str());
            complete = false;
            continue;
        }
        mPaths.push_back(std::move(path));
    }
    return complete;
}

void TTrajectoryLibrary::Clear() { mPaths.clear(); }

void TTrajectoryLibrary::AddPath(TSplinePath* path) {
    if (path == nullptr) return;
    mPaths.emplace_back(path);
}

TSplinePath* TTrajectoryLibrary::GetPath(uint32_t index) const {
    return index < mPaths.size() ? mPaths[index].get() : nullptr;
}

TSplinePath* TTrajectoryLibrary::FindPath(const std::string& name) const {
    for (const auto& path : mPaths) {
        if (path->name == name) return path.get();
    }
    return nullptr;
}

TTrajectoryLibrary& GetTrajectoryLibrary() {
    static TTrajectoryLibrary library;
    return library;
}

// From (0, 0) to (100, 0) with bulge 20 the direction is (1, 0) and the normal (0, 1), which gives
// (0, 0), (50, 20), (100, 0), (50, -20), (0, 0). A negative bulge visits the two side points in
// the other order.
TSplinePath* MakeLoopPath(TTrajectoryLibrary& library, int32_t x1, int32_t y1, int32_t x2, int32_t y2, float bulge) {
    // The subtraction is done in 64 bits because the difference of two int32 values may not fit in
    // 32.
    float dx = static_cast<float>(static_cast<int64_t>(x2) - x1);
    float dy = static_cast<float>(static_cast<int64_t>(y2) - y1);
    const float length = std::sqrt(dx * dx + dy * dy);
    float ux = dx;
    float uy = dy;
    // Equal ends leave a zero direction and so a zero normal: the bulge has no effect and all five
    // points coincide.
    if (length != 0.0f) {
        ux = dx / length;
        uy = dy / length;
    }
    const float nx = -uy;
    const float ny = ux;
    const float mx = (static_cast<float>(x1) + static_cast<float>(x2)) / 2.0f;
    const float my = (static_cast<float>(y1) + static_cast<float>(y2)) / 2.0f;

    TSplinePath* path = new TSplinePath();
    path->AddPoint(x1, y1);
    path->AddPoint(TruncToInt32(mx + nx * bulge), TruncToInt32(my + ny * bulge));
    path->AddPoint(x2, y2);
    path->AddPoint(TruncToInt32(mx - nx * bulge), TruncToInt32(my - ny * bulge));
    path->AddPoint(x1, y1);
    // Segment lengths come first, since the total is added up from them.
    ComputeSegmentLengths(*path);
    path->ComputeLength();
    library.AddPath(path);
    return path;
}
