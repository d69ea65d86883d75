#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Nothing in a test run may reach a real display, sound card or save folder; the
    // sandbox fixture points the save folder at a temporary one per test.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
