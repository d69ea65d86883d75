#pragma once
// Every random draw of the scene engine goes through one generator: repeaters, random
// and shake effectors, hint sparkles and the ids of unnamed spaces. A test seeds it and
// gets the same room twice. Main thread only, like the rest of the engine.

#include <cstdint>

// 0 .. 2^31 - 1, the range of the C library's generator on this platform.
int32_t SceneRand();
// Restarts the sequence; the engine starts as if seeded with 1.
void SeedSceneRandom(uint32_t seed);
// a + (SceneRand() % 32767) / 32767 * (b - a) in float: inside [a, b) for a < b, never b.
float RandomFloatRange(float a, float b);
