#pragma once
// The value types every drawing path shares: the affine matrix, the draw-parameter block a
// texture draw consumes, the packed colour, and the zoomed-viewport scope.

#include <cstdint>

// Draw flags.
constexpr uint32_t kDrawFlipH = 1;
constexpr uint32_t kDrawFlipV = 2;
constexpr uint32_t kDrawUseSource = 4;
constexpr uint32_t kDrawUseCenter = 8;

// Blend modes of TDrawParams; any other value draws without blending.
constexpr int32_t kBlendNone = 0;
constexpr int32_t kBlendAlpha = 1;
constexpr int32_t kBlendAdd = 2;
constexpr int32_t kBlendModulate = 3;

// Row vectors: row 0 is the transformed x axis (a, b, 0), row 1 the y axis (c, d, 0),
// row 2 the translation (tx, ty, 1).
struct TMatrix3 {
    float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    static TMatrix3 Identity() { return TMatrix3{}; }
    // out = left x right on the 2 x 2 part; the translation is the left operand's, the
    // right operand's is ignored.
    static TMatrix3 Multiply(const TMatrix3& left, const TMatrix3& right);
    // This matrix times diag(sx, sy); the translation stays.
    void Scale(float sx, float sy);
    void SetTranslation(float x, float y) {
        m[2][0] = x;
        m[2][1] = y;
    }
};

struct TDrawParams {
    TMatrix3 matrix;
    // Rotation centre in source pixels, used with kDrawUseCenter.
    float centerX = 0.0f;
    float centerY = 0.0f;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    // A fourth colour component some callers fill; the draw does not read it.
    float colorAlpha = 1.0f;
    // At 0 or below nothing is drawn.
    float alpha = 1.0f;
    // Source rectangle in texture pixels, used with kDrawUseSource.
    float srcX = 0.0f;
    float srcY = 0.0f;
    float srcW = 0.0f;
    float srcH = 0.0f;
    uint32_t flags = 0;
    float angle = 0.0f;  // radians
    int32_t blendMode = kBlendAlpha;

    // Every field afresh: identity axes times the scale, translation at the position.
    void Init(float x, float y, float alphaValue, float scale, uint32_t flagBits);
    void SetSourceRect(float x, float y, float w, float h) {
        srcX = x;
        srcY = y;
        srcW = w;
        srcH = h;
        flags |= kDrawUseSource;
    }
};

// A colour packed as 0xAARRGGBB.
struct TPackedColor {
    uint32_t value = 0;

    TPackedColor() = default;
    explicit TPackedColor(uint32_t packed) : value(packed) {}
    // Each argument contributes its low 8 bits.
    TPackedColor(int32_t red, int32_t green, int32_t blue, int32_t alpha)
        : value((static_cast<uint32_t>(alpha & 0xFF) << 24) | (static_cast<uint32_t>(red & 0xFF) << 16) |
                (static_cast<uint32_t>(green & 0xFF) << 8) | static_cast<uint32_t>(blue & 0xFF)) {}
};

// Moves the renderer's viewport origin to (x, y) and multiplies the render scale by the
// zoom while a zoomed area draws; the end restores the plain global scale and origin 0, 0.
class TViewportScope {
public:
    TViewportScope(float x, float y, float zoomX, float zoomY);
    ~TViewportScope();
    TViewportScope(const TViewportScope&) = delete;
    TViewportScope& operator=(const TViewportScope&) = delete;
};

// The scope's setting without a scope object (to re-apply it after something reset it).
void SetZoomedViewport(float x, float y, float zoomX, float zoomY);
// The scope's end on its own.
void EndZoomedViewport();
