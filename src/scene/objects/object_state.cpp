// The state record of a scene object: what a player can change about it, in a fixed
// order and without names, so only the order ties a record to its object.
//
//   x, y            int32 thousandths of the base position, only when SavesPosition
//   visible         byte (0 while a trajectory effector that hides its object drives it)
//   alpha           int32 thousandths
//   locked, solved, tool applied            bytes
//   anchoring mode  int32
//   click counter, tool-click counter       int16 each; -1 untouched; 9999 for a counter
//                                           used up under the unlimited limit
//   active          byte
//   hint rotation, spare counter            uint16 each
//   used flags      one byte per "tools" entry, then one per "toolsae" entry
//   children        each child's whole record, in child order (the children the object
//                   had before any was carried away or in, see RecordChildren)
//   class fields    after the children, in the class's order
//
// A plain visible, unlocked object with unused counters:
//   01 E8030000 00 00 00 00000000 FFFF FFFF 00 0000 0000

#include "core/log.h"
#include "data/buffer.h"
#include "scene/objects/object.h"
#include "scene/trajectory_effector.h"

namespace {
constexpr uint16_t kUsedUpMark = 9999;

// Set while the space takes the snapshot it may restore: the record then holds the
// visibility the object has, not the one a hiding trajectory effector saves.
bool gExactSnapshot = false;

void WriteCounter(TBaseBuffer& buffer, int32_t counter, int32_t limit) {
    const int32_t stored = counter == limit && limit == kUnlimitedClicks ? kUsedUpMark : counter;
    buffer.WriteU16(static_cast<uint32_t>(stored) & 0xFFFF);
}

int32_t ReadCounter(TBaseBuffer& buffer, int32_t limit) {
    const uint16_t stored = buffer.ReadU16();
    // Only a used-up counter of an unlimited object is stored as the mark; under a real
    // limit 9999 is a count like any other.
    if (stored == kUsedUpMark && limit == kUnlimitedClicks) return kUnlimitedClicks;
    return static_cast<int16_t>(stored);
}
}  // namespace

void TObject::SaveState(TBaseBuffer& buffer) {
    buffer.WriteTag(GetStateKey().c_str());
    if (SavesPosition()) {
        buffer.WriteFloat(mBaseX);
        buffer.WriteFloat(mBaseY);
    }
    const auto* path = dynamic_cast<const TTrajectoryEffector*>(mBoundEffector);
    const bool hiddenByPath = !gExactSnapshot && path != nullptr && path->HidesTarget();
    buffer.WriteByte(mVisible && !hiddenByPath ? 1 : 0);
    buffer.WriteFloat(mAlpha);
    buffer.WriteByte(mLocked ? 1 : 0);
    buffer.WriteByte(solved ? 1 : 0);
    buffer.WriteByte(toolApplied ? 1 : 0);
    buffer.WriteU32(static_cast<uint32_t>(drawType));
    WriteCounter(buffer, clickCounter, clickLimit);
    WriteCounter(buffer, toolClickCounter, toolClickLimit);
    buffer.WriteByte(mActive ? 1 : 0);
    buffer.WriteU16(hintRotation);
    buffer.WriteU16(spareCounter);
    for (const TObjectToolEntry& entry : mToolEntries) buffer.WriteByte(entry.used ? 1 : 0);
    for (const TObjectToolEntry& entry : mEventToolEntries) buffer.WriteByte(entry.used ? 1 : 0);
    for (TObject* child : RecordChildren()) child->SaveState(buffer);
}

void TObject::RestoreState(TBaseBuffer& buffer) {
    // The fields are set as they stand: no SetVisible, Lock or Activate, and the image is
    // placed when the space is shown again.
    buffer.ReadTag(GetStateKey().c_str());
    if (SavesPosition()) {
        mBaseX = buffer.ReadFloat();
        mBaseY = buffer.ReadFloat();
    }
    mVisible = buffer.ReadByte() != 0;
    mAlpha = buffer.ReadFloat();
    mLocked = buffer.ReadByte() != 0;
    solved = buffer.ReadByte() != 0;
    toolApplied = buffer.ReadByte() != 0;
    drawType = static_cast<int32_t>(buffer.ReadU32());
    clickCounter = ReadCounter(buffer, clickLimit);
    toolClickCounter = ReadCounter(buffer, toolClickLimit);
    mActive = buffer.ReadByte() != 0;
    hintRotation = buffer.ReadU16();
    spareCounter = buffer.ReadU16();
    for (TObjectToolEntry& entry : mToolEntries) entry.used = buffer.ReadByte() != 0;
    for (TObjectToolEntry& entry : mEventToolEntries) entry.used = buffer.ReadByte() != 0;
    // A child's record may carry objects from one parent to another (a scale's weights).
    for (TObject* child : RecordChildren()) child->RestoreState(buffer);
}

bool TObject::RestoreWholeState(TBaseBuffer& record) {
    TBufferBin before;
    gExactSnapshot = true;
    SaveState(before);
    gExactSnapshot = false;
    RestoreState(record);
    if (!record.ReadPastEnd() && record.RemainingBytes() == 0) return true;
    LogPrintf(GetLog(), "scene state: the record of %s does not fit the object, kept as it was",
              GetStateKey().c_str());
    RestoreState(before);
    return false;
}
