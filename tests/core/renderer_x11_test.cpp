// The renderer record on a real X server (an Xvfb of the test's own), where SDL's OpenGL
// renderer exists and runs on Mesa's CPU rasteriser.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/environment.h"
#include "core/renderer.h"
#include "support/sandbox.h"
#include "support/x_screen.h"
#include "xvfb/xvfb_server.h"

namespace {

class RendererOnXTest : public testsupport::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        GetAppEnvironment()->CreateUserFolders();
        mServer = std::make_unique<xvfb::Server>(xvfb::Options{640, 480, false});
        if (!mServer->IsRunning()) GTEST_SKIP() << "no X server for this test: " << mServer->GetError();
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", mServer->GetDisplayName().c_str(), 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        DestroyRenderer();
        if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
        testsupport::KeepGlDriversLoaded();
        SDL_Quit();
        mServer.reset();
        SandboxTest::TearDown();
    }
    // A renderer record on a fresh window, as start-up makes it.
    TRenderer* Make() {
        DestroyRenderer();
        if (mWindow != nullptr) SDL_DestroyWindow(mWindow);
        mWindow = SDL_CreateWindow("renderer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320, 240, SDL_WINDOW_SHOWN);
        EXPECT_NE(mWindow, nullptr) << SDL_GetError();
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
        return RecreateRenderer(mWindow);
    }
    std::string Log() { return Box().ReadFile("Quorvane/Lumovex1/log.txt"); }

    std::unique_ptr<xvfb::Server> mServer;
    SDL_Window* mWindow = nullptr;
};

// Named by the player, OpenGL is kept whatever it draws through; left to the game, OpenGL
// on a software rasteriser gives way to the software renderer, whose framebuffer is then
// presented without OpenGL and whose presents are not taken to wait for the display.
TEST_F(RendererOnXTest, OpenGlOnASoftwareRasteriserGivesWayUnlessThePlayerNamedIt) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    TRenderer* named = Make();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    ASSERT_TRUE(named->IsValid());
    if (named->IsSoftware()) GTEST_SKIP() << "no OpenGL on this X server";
    const std::string gl = named->GetGlRenderer();
    ASSERT_FALSE(gl.empty());
    if (!IsSoftwareRasteriser(gl)) GTEST_SKIP() << "OpenGL here is not a software rasteriser: " << gl;
    EXPECT_NE(Log().find("renderer asked for by SDL_RENDER_DRIVER: opengl"), std::string::npos) << Log();
    EXPECT_NE(Log().find("renderer driver opengl"), std::string::npos) << Log();

    TRenderer* chosen = Make();
    ASSERT_TRUE(chosen->IsValid());
    EXPECT_TRUE(chosen->IsSoftware());
    EXPECT_FALSE(chosen->HasVsync());
    EXPECT_TRUE(chosen->GetGlRenderer().empty());
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
    const std::string log = Log();
    EXPECT_NE(log.find(gl + " is a software rasteriser: the software renderer is used instead of opengl"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.rfind("renderer driver software"), log.size() - std::string("renderer driver software\n").size())
        << log;
    // It draws and presents.
    SDL_Renderer* sdl = chosen->GetRenderer();
    SDL_SetRenderDrawColor(sdl, 10, 200, 30, 255);
    SDL_RenderClear(sdl);
    Uint32 pixel = 0;
    const SDL_Rect one{5, 5, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0);
    EXPECT_EQ(pixel & 0xFFFFFF, 0x0AC81Eu);
    SDL_RenderPresent(sdl);
}

}  // namespace
