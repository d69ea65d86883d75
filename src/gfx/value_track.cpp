#include "gfx/value_track.h"

#include <cmath>

#include "data/buffer.h"

namespace {

void WriteList(TBaseBuffer& buffer, const std::vector<float>& list) {
    buffer.WriteU32(static_cast<uint32_t>(list.size()));
    for (float v : list) buffer.WriteFloat(v);
}

// A negative count reads as none; a count larger than the remaining bytes can hold is cut
// to what they hold.
void ReadList(TBaseBuffer& buffer, std::vector<float>& list) {
    const int32_t stored = static_cast<int32_t>(buffer.ReadU32());
    size_t count = stored > 0 ? static_cast<size_t>(stored) : 0;
    const size_t room = buffer.RemainingBytes() / 4;
    if (count > room) count = room;
    list.clear();
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) list.push_back(buffer.ReadFloat());
}

}  // namespace

void TValueTrack::Reset() {
    values.clear();
    times.clear();
    finished = true;
    tween.SetValue(tween.value);
}

void TValueTrack::StartSegment(int32_t i) {
    if (i < 0) return;
    const size_t next = static_cast<size_t>(i) + 1;
    // A track restored from damaged state may hold fewer times than values.
    if (next >= values.size() || next >= times.size()) return;
    tween.Start(values[next - 1], values[next], std::fabs(times[next] - times[next - 1]), true);
}

bool TValueTrack::Update(float seconds) {
    if (!tween.running) return true;
    if (!tween.Update(seconds)) return finished;
    ++index;
    if (static_cast<int64_t>(index) > static_cast<int64_t>(values.size()) - 2) {
        if (repeat > 0) --repeat;
        if (repeat <= 0 && repeat != -1) {
            finished = true;
            return true;
        }
        index = 0;
    }
    StartSegment(index);
    return finished;
}

void TValueTrack::Save(TBaseBuffer& buffer) const {
    WriteList(buffer, values);
    WriteList(buffer, times);
    buffer.WriteByte(finished ? 1 : 0);
    buffer.WriteU32(static_cast<uint32_t>(index));
    buffer.WriteU32(static_cast<uint32_t>(repeat));
    tween.SaveState(buffer);
}

void TValueTrack::Load(TBaseBuffer& buffer) {
    ReadList(buffer, values);
    ReadList(buffer, times);
    finished = buffer.ReadByte() != 0;
    index = static_cast<int32_t>(buffer.ReadU32());
    // A finished track rests on its last keyframe, so any value index is a sound state.
    const int32_t last = values.empty() ? 0 : static_cast<int32_t>(values.size()) - 1;
    if (index < 0) index = 0;
    if (index > last) index = last;
    repeat = static_cast<int32_t>(buffer.ReadU32());
    tween.LoadState(buffer);
}
