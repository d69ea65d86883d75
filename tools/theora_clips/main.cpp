// theora_clips KIND OUTPUT
// Makes one of the small original Theora clips:
//   aurora        160 x 120, 2 s: drifting colour bands with two soft lights circling
//   orb_alpha     320 x 120, 2 s: a glowing orb crossing the picture; colour on the left
//                 half, its alpha as a grey picture on the right half
//   butterfly     192 x 64, 1 s: a butterfly beating its wings twice, seamless as a loop;
//                 colour on the left half, its alpha on the right half
//   wide_frame    4112 x 16, one grey frame: wider than a movie picture may be (a test
//                 fixture)
//   offset_frame  40 x 24 picture at (6, 4) inside a 48 x 32 coded frame: the picture is
//                 white and the coded border around it black (a test fixture)

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "clip_encoder.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

uint8_t Channel(double value) {
    return static_cast<uint8_t>(value <= 0.0 ? 0 : (value >= 255.0 ? 255 : std::lround(value)));
}

double SmoothStep(double edge0, double edge1, double x) {
    double t = (x - edge0) / (edge1 - edge0);
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return t * t * (3.0 - 2.0 * t);
}

bool MakeAurora(const std::string& path) {
    TClipFormat format;
    format.pictureWidth = 160;
    format.pictureHeight = 120;
    format.frames = 30;
    return EncodeClip(
        format,
        [](int32_t frame, int32_t x, int32_t y, uint8_t& r, uint8_t& g, uint8_t& b) {
            const double t = frame / 30.0;  // one loop of the motion per clip
            const double u = x / 160.0;
            const double v = y / 120.0;
            // Bands of colour leaning across the picture and drifting with time.
            const double band = std::sin(2.0 * kPi * (u * 0.8 + v * 0.5 - t));
            const double glow = 0.5 + 0.5 * band;
            double red = 30.0 + 60.0 * (1.0 - v) + 50.0 * glow;
            double green = 40.0 + 120.0 * glow * (1.0 - 0.5 * v);
            double blue = 90.0 + 110.0 * v + 40.0 * (1.0 - glow);
            // Two soft lights circling the middle in opposite directions.
            for (int i = 0; i < 2; ++i) {
                const double a = 2.0 * kPi * (i == 0 ? t : -t) + i * kPi;
                const double cx = 80.0 + 45.0 * std::cos(a);
                const double cy = 60.0 + 30.0 * std::sin(a);
                const double d = std::hypot(x - cx, y - cy);
                const double light = 1.0 - SmoothStep(4.0, 22.0, d);
                red += light * (i == 0 ? 170.0 : 90.0);
                green += light * (i == 0 ? 120.0 : 160.0);
                blue += light * (i == 0 ? 60.0 : 150.0);
            }
            r = Channel(red);
            g = Channel(green);
            b = Channel(blue);
        },
        path);
}

bool MakeOrbAlpha(const std::string& path) {
    TClipFormat format;
    format.pictureWidth = 320;
    format.pictureHeight = 120;
    format.frames = 30;
    format.serial = 0x4C4D5602;
    return EncodeClip(
        format,
        [](int32_t frame, int32_t x, int32_t y, uint8_t& r, uint8_t& g, uint8_t& b) {
            const double t = frame / 29.0;
            const bool alphaHalf = x >= 160;
            const int32_t px = alphaHalf ? x - 160 : x;
            const double cx = 30.0 + 100.0 * t;
            const double cy = 60.0 + 18.0 * std::sin(2.0 * kPi * t);
            const double d = std::hypot(px - cx, y - cy);
            const double core = 1.0 - SmoothStep(0.0, 26.0, d);
            // A faint ring that pulses around the orb.
            const double ringRadius = 30.0 + 4.0 * std::sin(4.0 * kPi * t);
            const double ring = 1.0 - SmoothStep(0.0, 4.0, std::fabs(d - ringRadius));
            if (alphaHalf) {
                const uint8_t alpha = Channel(255.0 * std::fmax(core, 0.6 * ring));
                r = g = b = alpha;
                return;
            }
            r = Channel(255.0 * (0.55 + 0.45 * core));
            g = Channel(255.0 * (0.35 + 0.55 * core * core) + 60.0 * ring);
            b = Channel(90.0 + 160.0 * ring + 60.0 * (1.0 - core));
        },
        path);
}

// Inside an ellipse, with a soft rim one pixel wide; 0 outside.
double Ellipse(double x, double y, double cx, double cy, double rx, double ry) {
    if (rx <= 0.0 || ry <= 0.0) return 0.0;
    const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
    return 1.0 - SmoothStep(1.0 - 1.5 / std::fmin(rx, ry), 1.0, d);
}

bool MakeButterfly(const std::string& path) {
    TClipFormat format;
    format.pictureWidth = 192;
    format.pictureHeight = 64;
    format.fpsNumerator = 16;
    format.frames = 16;
    format.quality = 56;
    format.serial = 0x4C4D5604;
    return EncodeClip(
        format,
        [](int32_t frame, int32_t x, int32_t y, uint8_t& r, uint8_t& g, uint8_t& b) {
            const bool alphaHalf = x >= 96;
            const double px = (alphaHalf ? x - 96 : x) + 0.5;
            const double py = y + 0.5;
            // Two beats a loop: the wings close to a sliver and open again.
            const double open = 0.2 + 0.8 * std::fabs(std::cos(2.0 * kPi * frame / 16.0));
            const double side = px < 48.0 ? -1.0 : 1.0;
            const double upper = Ellipse(px, py, 48.0 + side * 21.0 * open, 24.0, 21.0 * open, 17.0);
            const double lower = Ellipse(px, py, 48.0 + side * 14.0 * open, 43.0, 14.0 * open, 12.0);
            const double body = Ellipse(px, py, 48.0, 33.0, 3.0, 17.0);
            const double wing = std::fmax(upper, lower);
            const double cover = std::fmax(wing, body);
            if (alphaHalf) {
                r = g = b = Channel(255.0 * cover);
                return;
            }
            // Orange wings with dark tips and a pale spot, a dark body.
            const double rx = std::fabs(px - 48.0) / std::fmax(1.0, 42.0 * open);
            const double tip = SmoothStep(0.65, 0.95, rx);
            const double spot = Ellipse(px, py, 48.0 + side * 26.0 * open, 20.0, 5.0 * open, 4.0);
            double red = 250.0 - 170.0 * tip;
            double green = 150.0 - 100.0 * tip + 90.0 * spot;
            double blue = 60.0 - 20.0 * tip + 170.0 * spot;
            if (body > wing) {
                red = 60.0;
                green = 45.0;
                blue = 40.0;
            }
            r = Channel(red);
            g = Channel(green);
            b = Channel(blue);
        },
        path);
}

bool MakeWideFrame(const std::string& path) {
    TClipFormat format;
    format.pictureWidth = 4112;
    format.pictureHeight = 16;
    format.frames = 1;
    format.serial = 0x4C4D5605;
    return EncodeClip(
        format, [](int32_t, int32_t, int32_t, uint8_t& r, uint8_t& g, uint8_t& b) { r = g = b = 128; }, path);
}

bool MakeOffsetFrame(const std::string& path) {
    TClipFormat format;
    format.pictureWidth = 40;
    format.pictureHeight = 24;
    format.pictureX = 6;
    format.pictureY = 4;
    format.fpsNumerator = 10;
    format.frames = 4;
    format.quality = 63;
    format.serial = 0x4C4D5603;
    return EncodeClip(
        format,
        [format](int32_t, int32_t x, int32_t y, uint8_t& r, uint8_t& g, uint8_t& b) {
            const bool inside = x >= format.pictureX && x < format.pictureX + format.pictureWidth &&
                                y >= format.pictureY && y < format.pictureY + format.pictureHeight;
            r = g = b = inside ? 255 : 0;
        },
        path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: theora_clips aurora|orb_alpha|butterfly|wide_frame|offset_frame OUTPUT\n");
        return 2;
    }
    const std::string kind = argv[1];
    const std::string path = argv[2];
    bool ok = false;
    if (kind == "aurora") {
        ok = MakeAurora(path);
    } else if (kind == "orb_alpha") {
        ok = MakeOrbAlpha(path);
    } else if (kind == "butterfly") {
        ok = MakeButterfly(path);
    } else if (kind == "wide_frame") {
        ok = MakeWideFrame(path);
    } else if (kind == "offset_frame") {
        ok = MakeOffsetFrame(path);
    } else {
        std::fprintf(stderr, "theora_clips: unknown clip %s\n", kind.c_str());
        return 2;
    }
    return ok ? 0 : 1;
}
