#pragma once
// What the frames ask of SDL's renderer, counted in the benchmark programs alone: the
// program is linked with `--wrap` for each SDL call below, so that every call the engine
// makes passes through a counter on its way to SDL and no engine code knows of it.
//
// Pixels filled are the destination pixels of each copy, geometry, fill and clear, in the
// target's own pixels (the render scale applied), cut to the target: what a software
// renderer writes and a GPU shades. Uploads are pixel transfers into textures (updates,
// unlocked streaming locks, textures made from surfaces); target switches are calls that
// set the render target.

#include <cstdint>
#include <string>

struct TRenderCounts {
    uint64_t presents = 0;
    uint64_t draws = 0;
    uint64_t pixels = 0;
    uint64_t uploads = 0;
    uint64_t targetSwitches = 0;
};

// The counts since the program started; counted on the drawing thread, read on any.
TRenderCounts ReadRenderCounts();
// The name of the SDL renderer the last present went through ("" before one).
std::string PresentingRendererName();
