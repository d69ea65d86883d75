// What the animated objects put on screen, read back from a render target: texture
// windows cut into pieces, scrolling cloud layers, the stretched image, the switcher's
// cross-fade and the frame strip on its rectangle.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/environment.h"
#include "gfx/video_fixture.h"
#include "scene/engine_context.h"
#include "scene/executer.h"
#include "scene/objects/asterix_object.h"
#include "scene/objects/cadr_object.h"
#include "scene/objects/clouds_object.h"
#include "scene/objects/flexible_object.h"
#include "scene/objects/switcher_object.h"
#include "scene/objects/uv_object.h"
#include "scene/scene_random.h"
#include "scene_recorder.h"
#include "scene_video_fixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

class VisualDrawingTest : public SceneVideoTest {
protected:
    void SetUp() override {
        SceneVideoTest::SetUp();
        // Left half red, right half green.
        SavePng("assets/textures/halves.png", 8, 2, [](int x, int) { return x < 4 ? kRed : kGreen; });
        SavePng("assets/textures/odd.png", 5, 2, [](int, int) { return kRed; });
        SavePng("assets/textures/red.png", 10, 20, [](int, int) { return kRed; });
        SavePng("assets/textures/green.png", 10, 20, [](int, int) { return kGreen; });
        SavePng("assets/textures/band.png", 12, 8, [](int, int) { return kGreen; });
        SavePng("assets/textures/wide.png", 1366, 2, [](int, int) { return kGreen; });
        SavePng("assets/textures/bar.png", 20, 4, [](int, int) { return kRed; });
        SavePng("assets/textures/sheet.png", 16, 8, [](int x, int) { return x < 8 ? kRed : kGreen; });
    }
    void TearDown() override {
        space.reset();
        mDocuments.clear();
        SceneVideoTest::TearDown();
    }
    // The objects of the text into a fresh space, textures loaded; the last one as asked.
    template <typename T>
    T* Load(const std::string& objects) {
        space = std::make_unique<TRecordingSpace>();
        mDocuments.push_back(std::make_unique<TiXmlDocument>());
        mDocuments.back()->Parse(("<Objects>" + objects + "</Objects>").c_str());
        space->LoadObjects(mDocuments.back()->RootElement(), nullptr);
        space->LoadTextures(0);
        for (const auto& object : space->GetObjects()) object->Refresh();
        EXPECT_FALSE(space->GetObjects().empty()) << objects;
        T* object = dynamic_cast<T*>(space->GetObjects().back().get());
        EXPECT_NE(object, nullptr) << objects;
        return object;
    }
    std::vector<uint32_t> Draw() {
        BeginTarget(64, 64);
        space->Draw();
        return ReadTarget();
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[y * 64 + x]; }
    // The row of pixels as letters: r red, g green, . empty, ? anything else.
    static std::string Row(const std::vector<uint32_t>& pixels, int y, int from, int to) {
        std::string text;
        for (int x = from; x < to; ++x) {
            const uint32_t p = At(pixels, x, y);
            text += p == kRed ? 'r' : p == kGreen ? 'g' : p == 0 ? '.' : '?';
        }
        return text;
    }
    static std::string Column(const std::vector<uint32_t>& pixels, int x, int from, int to) {
        std::string text;
        for (int y = from; y < to; ++y) {
            const uint32_t p = At(pixels, x, y);
            text += p == kRed ? 'r' : p == kGreen ? 'g' : p == 0 ? '.' : '?';
        }
        return text;
    }

    std::unique_ptr<TRecordingSpace> space;

private:
    std::vector<std::unique_ptr<TiXmlDocument>> mDocuments;
};

}  // namespace

TEST_F(VisualDrawingTest, AWindowIsCutAtWholeNumbersIntoPiecesLaidSideBySide) {
    TUVObject window;
    window.u1 = 0.5f;
    window.u2 = 2.5f;
    std::vector<TUVPiece> pieces = window.PlacePieces(100, 50, 8, 4, 0.0f, 1.0f, 1.0f);
    ASSERT_EQ(pieces.size(), 3u);
    const float expected[3][4] = {{4, 0, 4, 100}, {0, 0, 8, 104}, {0, 0, 4, 112}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(pieces[i].srcX, expected[i][0]);
        EXPECT_FLOAT_EQ(pieces[i].srcY, expected[i][1]);
        EXPECT_FLOAT_EQ(pieces[i].srcW, expected[i][2]);
        EXPECT_FLOAT_EQ(pieces[i].srcH, 4.0f);
        EXPECT_FLOAT_EQ(pieces[i].x, expected[i][3]);
        EXPECT_FLOAT_EQ(pieces[i].y, 50.0f);
    }
    // Turned a quarter, the pieces go down from the position.
    pieces = window.PlacePieces(100, 50, 8, 4, 1.5707964f, 1.0f, 1.0f);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NEAR(pieces[2].x, 100.0f, 1e-3f);
    EXPECT_NEAR(pieces[2].y, 62.0f, 1e-3f);
    // Both axes: u outer, v inner; a whole number within a millionth of the end cuts nothing.
    window.v1 = -0.5f;
    window.v2 = 1.0000001f;
    const std::vector<TUVObject::TCell> cells = window.SplitWindow();
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_DOUBLE_EQ(cells[1].v0, 0.0);
    EXPECT_DOUBLE_EQ(cells[2].u0, 1.0);

    const struct {
        float u1, u2, v1, v2;
        size_t cells;
    } windows[] = {
        {1.0f, 1.0f, 0.0f, 1.0f, 0},
        {0.0f, 1.0f, 0.5f, 0.2f, 0},
        {0.0f, 1e9f, 0.0f, 1.0f, TUVObject::kMaxCuts},
        {-1e30f, 1e30f, -1e30f, 1e30f, TUVObject::kMaxCuts * TUVObject::kMaxCuts},
        {NAN, 1.0f, 0.0f, 1.0f, 0},
        {0.0f, INFINITY, 0.0f, 1.0f, 0},
    };
    for (const auto& w : windows) {
        window.u1 = w.u1;
        window.u2 = w.u2;
        window.v1 = w.v1;
        window.v2 = w.v2;
        EXPECT_EQ(window.SplitWindow().size(), w.cells) << w.u1 << " " << w.u2;
    }
}

TEST_F(VisualDrawingTest, ATextureWindowDrawsItsPiecesAndPutsTheImageBack) {
    auto* window = Load<TUVObject>(R"(<object type="uv_obj" name="halves" x="2" y="3" u1="0.5" u2="2.5"/>)");
    EXPECT_EQ(window->GetObjectType(), kKindUV);
    std::vector<uint32_t> pixels = Draw();
    EXPECT_EQ(Row(pixels, 3, 0, 20), "..ggggrrrrggggrrrr..");
    EXPECT_EQ(Row(pixels, 5, 0, 20), "....................");
    EXPECT_FALSE((window->GetImage()->GetParams().flags & kDrawUseSource) != 0);
    EXPECT_FLOAT_EQ(window->GetImage()->GetX(), 2.0f);

    // Pieces that begin inside a texel go through the geometry draw. The software renderer
    // copies such a flat piece by whole pixels, so its two halves of 2.5 come out 2 each.
    Load<TUVObject>(R"(<object type="uv_obj" name="odd" u1="0.5" u2="1.5"/>)");
    pixels = Draw();
    EXPECT_EQ(Row(pixels, 0, 0, 7).substr(0, 4), "rrrr");
    EXPECT_EQ(Row(pixels, 0, 5, 7), "..");
    // An empty window draws nothing.
    Load<TUVObject>(R"(<object type="uv_obj" name="odd" u1="0.5" u2="0.5"/>)");
    pixels = Draw();
    EXPECT_EQ(Row(pixels, 0, 0, 7), ".......");
}

TEST_F(VisualDrawingTest, AScrollingWindowRestsForItsStartTimeThenScrollsOneHeightPerPeriod) {
    auto* spin = Load<TUVSpinObject>(R"(<object type="uvspin_obj" name="halves" time="4" stime="2" v2="2"/>)");
    EXPECT_EQ(spin->GetObjectType(), kKindUVSpin);
    for (int i = 0; i < 8; ++i) space->Update(0.25f);
    EXPECT_FLOAT_EQ(spin->v1, 0.0f);
    EXPECT_FLOAT_EQ(spin->v2, 2.0f);
    for (int i = 0; i < 4; ++i) space->Update(0.5f);
    EXPECT_FLOAT_EQ(spin->v1, 0.5f);
    EXPECT_FLOAT_EQ(spin->v2, 2.5f);
    // A whole period later the window is back where it started, and on it goes.
    for (int i = 0; i < 8; ++i) space->Update(0.5f);
    EXPECT_FLOAT_EQ(spin->v1, 0.5f);

    auto* down = Load<TUVSpinObject>(R"(<object type="uvspin_obj" name="halves" time="2" asc="0"/>)");
    space->Update(0.0f);
    space->Update(0.5f);
    EXPECT_FLOAT_EQ(down->v1, -0.25f);
}

TEST_F(VisualDrawingTest, ACloudLayerWrapsByItsWidthAndCoversItsRectangle) {
    auto* clouds = Load<TCloudsObject>(R"(<object type="cloud" rect="0,0,1366,768" imgclouds="wide" speed="30"/>)");
    for (int i = 0; i < 45; ++i) space->Update(1.0f);
    EXPECT_FLOAT_EQ(clouds->GetOffset(0), 1350.0f);
    space->Update(1.0f);
    EXPECT_FLOAT_EQ(clouds->GetOffset(0), 14.0f);
    // Hidden clouds stand still.
    clouds->SetVisible(false);
    space->Update(1.0f);
    EXPECT_FLOAT_EQ(clouds->GetOffset(0), 14.0f);

    // A layer shorter than the rectangle, moving either way along either direction, covers
    // all of it and nothing outside: sideways layers stand at the rectangle's top, upward
    // ones at its left.
    const struct {
        const char* text;
        bool up;
    } layers[] = {
        {R"(<object type="cloud" rect="4,4,40,20" imgclouds="band" speed="-7"/>)", false},
        {R"(<object type="cloud" rect="4,4,40,20" imgclouds="band" speed="9"/>)", false},
        {R"(<object type="cloud" rect="4,4,40,20" imgclouds2="band" speed2="-3" up="1"/>)", true},
        {R"(<object type="cloud" rect="4,4,40,20" imgclouds2="band" speed2="5" up="1"/>)", true},
    };
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.text);
        Load<TCloudsObject>(layer.text);
        for (int step = 0; step < 12; ++step) {
            space->Update(0.37f);
            const std::vector<uint32_t> pixels = Draw();
            if (layer.up) {
                ASSERT_EQ(Column(pixels, 10, 0, 28), "...." + std::string(20, 'g') + "....") << step;
            } else {
                ASSERT_EQ(Row(pixels, 6, 0, 48), "...." + std::string(40, 'g') + "....") << step;
            }
        }
        EXPECT_EQ(SDL_RenderIsClipEnabled(Sdl()), SDL_FALSE);
    }
}

TEST_F(VisualDrawingTest, CloudsWithoutPicturesOrRectangleDrawAndMoveNothing) {
    auto* clouds = Load<TCloudsObject>(R"(<object type="cloud" rect="0,0,64,64" imgclouds="missing" speed="30"
        imgback="missing"/>)");
    space->Update(1.0f);
    EXPECT_FLOAT_EQ(clouds->GetOffset(0), 0.0f);
    EXPECT_EQ(Row(Draw(), 10, 0, 8), "........");
    // A layer without a rectangle has no area to cover.
    Load<TCloudsObject>(R"(<object type="cloud" imgclouds="band" speed="30" setcliprect="0"/>)");
    space->Update(1.0f);
    EXPECT_EQ(Row(Draw(), 2, 0, 16), "................");
    // The back picture stands at the rectangle's corner.
    Load<TCloudsObject>(R"(<object type="cloud" rect="3,5,20,20" imgback="red"/>)");
    const std::vector<uint32_t> pixels = Draw();
    EXPECT_EQ(Row(pixels, 6, 0, 16), "...rrrrrrrrrr...");
}

TEST_F(VisualDrawingTest, AStretchedImageKeepsItsBottomEdge) {
    auto* flex = Load<TUDFlexibleObject>(R"(<object type="udflex" name="red" x="20" y="30" time="0.5"/>)");
    EXPECT_EQ(flex->GetObjectType(), kKindUDFlexible);
    EXPECT_TRUE(flex->SavesPosition());
    flex->SetScaleXY(1.5f, -1.0f);
    for (int i = 0; i < 4; ++i) space->Update(0.125f);
    EXPECT_FLOAT_EQ(flex->GetFactor(), 1.5f);
    EXPECT_EQ(flex->StretchedHeight(), 30);
    EXPECT_FLOAT_EQ(flex->GetBaseY(), 20.0f);
    std::vector<uint32_t> pixels = Draw();
    EXPECT_EQ(Column(pixels, 25, 18, 52), ".." + std::string(30, 'r') + "..");
    // Back to its own height at once.
    flex->StretchTo(1.0f, 0.0f);
    space->Update(0.1f);
    EXPECT_FLOAT_EQ(flex->GetBaseY(), 30.0f);
    pixels = Draw();
    EXPECT_EQ(Column(pixels, 25, 28, 52), ".." + std::string(20, 'r') + "..");
    EXPECT_FLOAT_EQ(flex->HeightRatio(4.0f), 5.0f);
    EXPECT_FLOAT_EQ(flex->HeightRatio(0.0f), 0.0f);
}

TEST_F(VisualDrawingTest, ASwitcherCrossFadesFromItsPictureToTheNext) {
    auto* switcher = Load<TSwitcherObject>(R"(<object type="switcher" names="red;green" poss="8,8;8,8" speed="1"/>)");
    std::vector<uint32_t> pixels = Draw();
    EXPECT_EQ(At(pixels, 10, 10), kRed);
    switcher->Activate();
    for (int i = 0; i < 2; ++i) space->Update(0.25f);
    pixels = Draw();
    const uint32_t mixed = At(pixels, 10, 10);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 64, 12);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), 128, 12);
    for (int i = 0; i < 2; ++i) space->Update(0.25f);
    pixels = Draw();
    EXPECT_EQ(At(pixels, 10, 10), kGreen);
    EXPECT_EQ(switcher->GetWidth(), 10);
    EXPECT_EQ(switcher->GetHeight(), 20);
}

TEST_F(VisualDrawingTest, AFrameStripDrawsItsFrameOnTheObjectsRectangle) {
    Load<TCadrObject>(R"(<object type="cadrobj" anim="textures/sheet" x="20" y="10" w="8" h="8" frames="2"
        speed="0.5" angle="0"/>)");
    space->Enter();
    space->Update(0.1f);
    std::vector<uint32_t> pixels = Draw();
    EXPECT_EQ(Row(pixels, 12, 18, 30), "..rrrrrrrr..");
    space->Update(0.5f);
    pixels = Draw();
    EXPECT_EQ(Row(pixels, 12, 18, 30), "..gggggggg..");
}

TEST_F(VisualDrawingTest, AnAsterixTurnsItsImageAboutTheImagesMiddle) {
    // A 20 x 4 bar whose middle is (30, 12); a quarter turn stands it upright there.
    auto* star = Load<TAsterixObject>(R"(<object type="asterix" name="bar" x="20" y="10" rot_time="4"/>)");
    space->Update(0.0f);
    space->Update(1.0f);
    EXPECT_NEAR(star->GetImage()->GetAngle(), 1.5707964f, 1e-5f);
    const std::vector<uint32_t> pixels = Draw();
    EXPECT_EQ(Column(pixels, 30, 0, 24), ".." + std::string(20, 'r') + "..");
    EXPECT_EQ(Row(pixels, 12, 24, 36), "....rrrr....");
}
