/*
 * Moves a number (TTween) or a point (TPointTween) from a start to an end over time. TPointTween
 * drives a 0..1 TTween for its position and a second one for the pause after each segment, then
 * goes on to the next stored segment. Update must be called with the time passed; listeners are
 * told once the final state is set. Saving and loading depend on the same field order.
 */
#include "gfx/tween.h"

#include <cmath>

#include "data/buffer.h"

// Leaves delay alone, so a delay already set still holds back the new run. With run false the
// finished, running and paused flags keep their values, unless equal ends finish it at once.
void TTween::Start(float fromValue, float toValue, float seconds, bool run) {
    from = fromValue;
    value = fromValue;
    to = toValue;
    duration = std::fabs(seconds);
    elapsed = 0.0f;
    if (fromValue == toValue && finishAtOnce) {
        // Finished without a listener call; only Update makes that call.
        finished = true;
        running = false;
        return;
    }
    if (run) {
        running = true;
        paused = false;
        finished = false;
    }
}

void TTween::StartInt(int32_t fromValue, int32_t toValue, float seconds) {
    Start(static_cast<float>(fromValue), static_cast<float>(toValue), seconds, true);
}

void TTween::StartUnit(float seconds) { Start(0.0f, 1.0f, seconds, true); }

void TTween::SetValue(float v) {
    from = v;
    value = v;
    to = v;
    elapsed = 0.0f;
    finished = true;
    running = false;
}

bool TTween::Update(float seconds) {
    if (paused || finished) return finished;
    if (delay > 0.0f) {
        delay -= seconds;
        if (delay > 0.0f) return false;
        delay = 0.0f;
    }
    // The step that uses up the delay counts here in full, not just the part left over.
    elapsed += seconds;
    if (elapsed > duration) elapsed = duration;
    // From 10 to 20 over 2 seconds, a first step of 0.5 gives t = 0.25 and value 12.5. A zero
    // duration goes straight to the end value.
    const float t = duration != 0.0f ? elapsed / duration : 1.0f;
    value = from + (to - from) * t;
    finished = elapsed >= duration;
    if (finished) {
        running = false;
        paused = false;
        // Set exactly, as the interpolation may miss the end by a rounding error.
        value = to;
        // Called last so the listener may start the tween again; the return value then reports the
        // new run's state.
        if (listener != nullptr) listener->OnTweenFinished(*this);
    }
    return finished;
}

// The delay and the listener are not written, so LoadState leaves those of the receiving object in
// place.
void TTween::SaveState(TBaseBuffer& buffer) const {
    buffer.WriteFloat(value);
    buffer.WriteFloat(from);
    buffer.WriteFloat(to);
    buffer.WriteFloat(duration);
    buffer.WriteFloat(elapsed);
    buffer.WriteByte(finished ? 1 : 0);
    buffer.WriteByte(running ? 1 : 0);
    buffer.WriteByte(paused ? 1 : 0);
    buffer.WriteByte(finishAtOnce ? 1 : 0);
}

void TTween::LoadState(TBaseBuffer& buffer) {
    value = buffer.ReadFloat();
    from = buffer.ReadFloat();
    to = buffer.ReadFloat();
    duration = buffer.ReadFloat();
    elapsed = buffer.ReadFloat();
    finished = buffer.ReadByte() != 0;
    running = buffer.ReadByte() != 0;
    paused = buffer.ReadByte() != 0;
    finishAtOnce = buffer.ReadByte() != 0;
}

// Stored segments stay, so Restart can still replay them from the first.
void TPointTween::SetPoint(int32_t x, int32_t y) {
    startX = currentX = endX = static_cast<float>(x);
    startY = currentY = endY = static_cast<float>(y);
    finished = false;
    active = false;
    index = 0;
    progress.SetValue(0.0f);
}

void TPointTween::StartSegment(float x0, float y0, float x1, float y1, float seconds, float pauseSeconds,
                               uint32_t segmentIndex, bool append) {
    startX = currentX = x0;
    startY = currentY = y0;
    endX = x1;
    endY = y1;
    duration = seconds;
    finished = false;
    active = true;
    progress.Start(0.0f, 1.0f, std::fabs(seconds), true);
    index = segmentIndex;
    if (pauseSeconds != 0.0f) {
        pause.Start(0.0f, 1.0f, std::fabs(pauseSeconds), true);
    } else {
        // Leaves the pause not running, which is how Update knows to skip it.
        pause.SetValue(0.0f);
    }
    // Replays pass append as false; otherwise each pass through the list would make it longer.
    if (append) segments.push_back(TPointSegment{x0, y0, x1, y1, seconds, pauseSeconds});
}

bool TPointTween::Update(float seconds) {
    if (!active) return false;
    if (delay > 0.0f) {
        delay -= seconds;
        // A delay that lands exactly on 0 still uses up this call, unlike in TTween: delay 0.5
        // with a step of 0.5 begins moving on the next call.
        if (delay >= 0.0f) return false;
        delay = 0.0f;
    }
    // Once finished, this does nothing during the pause, so the point rests at the segment's end.
    progress.Update(seconds);
    currentX = startX + (endX - startX) * progress.value;
    currentY = startY + (endY - startY) * progress.value;
    if (!progress.finished) return finished;
    if (pause.running && !pause.Update(seconds)) return false;
    ++index;
    if (index < segments.size()) {
        const TPointSegment s = segments[index];
        // The point takes the next segment's own start, so it jumps if that differs from the end
        // just reached.
        StartSegment(s.x0, s.y0, s.x1, s.y1, s.duration, s.pause, index, false);
        return false;
    }
    currentX = endX;
    currentY = endY;
    finished = true;
    active = false;
    index = 0;
    // State is settled first, so a listener may call Restart; this call still returns true.
    if (listener != nullptr) listener->OnPointTweenFinished(*this);
    return true;
}

void TPointTween::Restart() {
    currentX = startX;
    currentY = startY;
    finished = false;
    active = true;
    index = 0;
    if (!segments.empty()) {
        const TPointSegment s = segments[0];
        StartSegment(s.x0, s.y0, s.x1, s.y1, s.duration, s.pause, 0, false);
    } else {
        // Without stored segments, the latest start and end are travelled again.
        progress.Start(0.0f, 1.0f, duration, true);
    }
}

// Segments, index, pause and delay are not written; after a load the object goes on with those it
// already has.
void TPointTween::SaveState(TBaseBuffer& buffer) const {
    progress.SaveState(buffer);
    buffer.WriteFloat(currentX);
    buffer.WriteFloat(currentY);
    buffer.WriteByte(finished ? 1 : 0);
    buffer.WriteByte(active ? 1 : 0);
    buffer.WriteFloat(startX);
    buffer.WriteFloat(startY);
    buffer.WriteFloat(endX);
    buffer.WriteFloat(endY);
    buffer.WriteFloat(duration);
}

void TPointTween::LoadState(TBaseBuffer& buffer) {
    progress.LoadState(buffer);
    currentX = buffer.ReadFloat();
    currentY = buffer.ReadFloat();
    finished = buffer.ReadByte() != 0;
    active = buffer.ReadByte() != 0;
    startX = buffer.ReadFloat();
    startY = buffer.ReadFloat();
    endX = buffer.ReadFloat();
    endY = buffer.ReadFloat();
    duration = buffer.ReadFloat();
}
