#pragma once
// A small paintable picture written into the sandbox: 8 by 6 pixels, three regions whose
// rectangles overlap, with its finished image (scrambled as the tool stores it), its stroke
// image and the preview copies of all three. Key colours and finished pixels are known, so
// tests can check every pixel the picture touches.
//
// Index map (A, B, C: the regions' keys; K black, W white, T B's key at alpha 128, c a stray
// pixel of C's key outside C's rectangle):
//   y0  A A A A B B B c      A rect 0.0.5.3  (holds B's pixels at x 4)
//   y1  A A A A B B B B      B rect 4.0.4.4  (holds C's pixels at (4,3), (5,3))
//   y2  A A K K B B B B      C rect 0.3.8.3
//   y3  C C C C C C W W
//   y4  C C C C C C T T
//   y5  C C C C C C C C
// Stroke pixels at (0,0) and (5,5).

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/log.h"
#include "audio/sound_manager.h"
#include "game/color_by_number.h"
#include "game/picture_format.h"
#include "gfx/video_fixture.h"

namespace picturetest {

constexpr int kW = 8;
constexpr int kH = 6;

// ABGR8888 values (the picture's pixel format).
constexpr uint32_t Abgr(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return (a << 24) | (b << 16) | (g << 8) | r;
}
constexpr uint32_t AbgrToArgb(uint32_t v) {
    return (v & 0xFF000000u) | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

constexpr uint32_t kKeyA = Abgr(200, 10, 10);
constexpr uint32_t kKeyB = Abgr(10, 200, 10);
constexpr uint32_t kKeyC = Abgr(10, 10, 200);
constexpr uint32_t kBlack = Abgr(0, 0, 0);
constexpr uint32_t kWhite = Abgr(255, 255, 255);
constexpr uint32_t kTranslucentB = Abgr(10, 200, 10, 128);

constexpr uint32_t kSeeThroughWhite = 0x00FFFFFFu;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

inline uint32_t IndexAt(int x, int y) {
    static const char* const rows[kH] = {"AAAABBBc", "AAAABBBB", "AAKKBBBB", "CCCCCCWW", "CCCCCCTT", "CCCCCCCC"};
    switch (rows[y][x]) {
        case 'A': return kKeyA;
        case 'B': return kKeyB;
        case 'C':
        case 'c': return kKeyC;
        case 'K': return kBlack;
        case 'W': return kWhite;
        default: return kTranslucentB;
    }
}

// The unscrambled finished pixel: every one different, opaque.
inline uint32_t ResultAt(int x, int y) {
    return 0xFF000000u | (static_cast<uint32_t>(x + 1) << 16) | (static_cast<uint32_t>(y + 1) << 8) |
           static_cast<uint32_t>(0x40 + x + 8 * y);
}

inline bool IsStroke(int x, int y) { return (x == 0 && y == 0) || (x == 5 && y == 5); }

struct TRegionSpec {
    std::string rect;
    std::string color;
    int colorIndex;
    std::string key;
    std::string numrect = "1.1.2.2";
};

inline std::vector<TRegionSpec> DefaultRegions() {
    return {{"0.0.5.3", "100.150.200.255", 0, "200.10.10.255"},
            {"4.0.4.4", "30.60.90.255", 1, "10.200.10.255"},
            {"0.3.8.3", "0.0.255.128", 2, "10.10.200.255"}};
}

class PictureTest : public VideoTest {
protected:
    static constexpr const char* kXml = "assets/pic/test.xml";
    static constexpr const char* kName = "assets/pic/img/test";
    static constexpr const char* kStroke = "assets/pic/img/teststroke";

    void SetUp() override {
        VideoTest::SetUp();
        SDL_LogGetOutputFunction(&mOldOut, &mOldData);
        SDL_LogSetOutputFunction(CaptureLog, this);
    }
    void TearDown() override {
        mPicture.reset();
        if (SoundManagerExists()) DestroySoundManager();
        SDL_LogSetOutputFunction(mOldOut, mOldData);
        VideoTest::TearDown();
    }

    static void CaptureLog(void* self, int, SDL_LogPriority, const char* message) {
        static_cast<PictureTest*>(self)->mLines.emplace_back(message);
    }
    bool Logged(const std::string& part) const {
        for (const std::string& line : mLines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // An ABGR8888 PNG of the function, every value stored exactly.
    void SaveAbgrPng(const std::string& relative, int w, int h, uint32_t (*abgr)(int, int)) {
        Box().WriteFile(relative, "");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] = abgr(x, y);
        }
        ASSERT_EQ(IMG_SavePNG(s, Box().Path(relative).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    // A JPEG of the picture's size in one grey level.
    void SaveGreyJpeg(const std::string& relative, uint32_t level) {
        SaveJpeg(relative, kW, kH, (level << 16) | (level << 8) | level);
    }

    static uint32_t StoredResult(int x, int y) { return ScramblePictureResultPixel(ResultAt(x, y)); }
    static uint32_t StrokePixel(int x, int y) { return IsStroke(x, y) ? Abgr(0, 0, 0, 255) : 0u; }

    void WriteXml(const std::vector<TRegionSpec>& regions, const std::string& name = kName,
                  const std::string& stroke = kStroke) {
        std::string xml = "<picture name='" + name + "' strokename='" + stroke + "'>";
        for (const TRegionSpec& r : regions) {
            xml += "<rect rect='" + r.rect + "' prevrect='" + r.rect + "' numrect='" + r.numrect + "' color='" + r.color +
                   "' coloridx='" + std::to_string(r.colorIndex) + "' infocolor='" + r.key + "'/>";
        }
        xml += "</picture>";
        Box().WriteFile(kXml, xml);
    }

    // The description, the play images and the preview images.
    void WritePicture(const std::vector<TRegionSpec>& regions = DefaultRegions()) {
        WriteXml(regions);
        for (const char* suffix : {".png", "prev.png"}) {
            SaveAbgrPng(std::string(kName) + suffix, kW, kH, [](int x, int y) { return IndexAt(x, y); });
            SaveAbgrPng(std::string(kStroke) + suffix, kW, kH, StrokePixel);
        }
        for (const char* suffix : {"result2.png", "prevresult2.png"}) {
            SaveAbgrPng(std::string(kName) + suffix, kW, kH, StoredResult);
        }
    }

    // The player folder progress files go to.
    void MakePlayerFolder(const std::string& folder = "1") { Box().WriteFile("Quorvane/Lumovex1/" + folder + "/.keep", ""); }
    std::string ProgressPath(const std::string& folder = "1") {
        return Box().SaveFolder() + "/" + folder + "/test.dat";
    }

    // A picture whose view shows it at zoom 1 with its top-left corner at (10, 20).
    TColorByNumber& Load(bool preview = false) {
        mPicture = std::make_unique<TColorByNumber>();
        mPicture->SetViewRect(10, 20, kW, kH);
        if (preview) {
            mPicture->LoadPreview(kXml, "1");
        } else {
            mPicture->LoadPicture(kXml, "1");
        }
        return *mPicture;
    }

    static TWindowMouseEvent At(int px, int py, int buttons = 1) {
        TWindowMouseEvent e;
        e.x = 10 + px;
        e.y = 20 + py;
        e.screenX = e.x;
        e.screenY = e.y;
        e.buttons = buttons;
        return e;
    }
    // A left click on a picture pixel (zoom 1, no pan).
    void Click(int px, int py) {
        mPicture->OnMouseDown(At(px, py));
        mPicture->OnMouseUp(At(px, py));
    }
    // The board's colour change: SelectColor with the old and the new index, then the store.
    void Choose(int index) {
        mPicture->SelectColor(mPicture->GetSelectedColor(), index);
        mPicture->SetSelectedColor(index);
    }

    uint32_t Display(int x, int y) const {
        SDL_Surface* s = mPicture->GetDisplaySurface();
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
    }
    std::vector<uint32_t> DisplayPixels() const {
        std::vector<uint32_t> all;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) all.push_back(Display(x, y));
        }
        return all;
    }

    std::unique_ptr<TColorByNumber> mPicture;
    std::vector<std::string> mLines;

private:
    SDL_LogOutputFunction mOldOut = nullptr;
    void* mOldData = nullptr;
};

}  // namespace picturetest
