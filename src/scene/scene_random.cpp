/*
 * A Mersenne Twister built on first use supplies the draws; shifting out one of its 32 bits keeps
 * them non-negative.
 */
#include "scene/scene_random.h"

#include <random>

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(1u);
    return generator;
}
}  // namespace

int32_t SceneRand() { return static_cast<int32_t>(Generator()() >> 1); }

void SeedSceneRandom(uint32_t seed) { Generator().seed(seed); }

float RandomFloatRange(float a, float b) {
    return a + static_cast<float>(SceneRand() % 32767) / 32767.0f * (b - a);
}
