#pragma once
// The font interface every text is measured and drawn through (TMyFont) and its bitmap
// implementation (ImageFont). An ImageFont has a point size, a scale and tags; from them it
// picks the layers of its FontData that apply (the active layers), derives the metrics,
// measures text with advances, spacing and kerning, and draws text by queueing one glyph
// image per character and active layer, drawn in the order of their draw-order buckets.
//
// Colours are packed 0xAARRGGBB. Fonts are used on the main thread only; drawing shares one
// glyph queue and is not re-entrant.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/fonts/font_data.h"
#include "gfx/texture.h"

// A rectangle of a glyph: in its sheet, or where a drawn glyph landed.
struct TFontRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

class TMyFont {
public:
    TMyFont() = default;
    TMyFont(const TMyFont&) = default;
    TMyFont& operator=(const TMyFont&) = default;
    virtual ~TMyFont() = default;

    virtual int32_t GetAscent() { return mAscent; }
    virtual int32_t GetAscentPadding() { return mAscentPadding; }
    virtual int32_t GetDescent() { return mHeight - mAscent; }
    virtual int32_t GetHeight() { return mHeight; }
    virtual int32_t GetLineSpacingOffset() { return mLineSpacingOffset; }
    virtual int32_t GetLineSpacing() { return mHeight + mLineSpacingOffset; }
    // Each code unit is taken as its low byte.
    virtual int32_t MeasureString(const std::u16string&) { return 0; }
    virtual int32_t CharWidth(char16_t code) { return MeasureString(std::u16string(1, code)); }
    virtual int32_t CharAdvance(char16_t code, char16_t) { return CharWidth(code); }
    virtual int32_t MeasureStringW(const std::u16string&) { return 0; }
    virtual int32_t CharWidthW(char16_t code) {
        return MeasureStringW(code == 0 ? std::u16string() : std::u16string(1, code));
    }
    virtual int32_t GlyphAdvanceW(char16_t code, char16_t) { return CharWidth(code); }
    // An operation of five values that no font gives a meaning.
    virtual void Reserved(int32_t, int32_t, int32_t, int32_t, int32_t) {}
    virtual TMyFont* Clone() const { return nullptr; }

protected:
    int32_t mAscent = 0;
    int32_t mAscentPadding = 0;
    int32_t mHeight = 0;
    int32_t mLineSpacingOffset = 0;
};

class ActiveFontLayer {
public:
    using RectBlock = std::array<TFontRect, 256>;

    ActiveFontLayer() = default;
    // Copies the rectangle arrays and shares the sheet.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer& other);
    ActiveFontLayer(ActiveFontLayer&&) = default;
    ActiveFontLayer& operator=(ActiveFontLayer&&) = default;
    virtual ~ActiveFontLayer() = default;

    TFontRect& Rect(char16_t code);
    const TFontRect* FindRect(char16_t code) const;

    const FontLayer* layer = nullptr;
    TTextureHandle sheet;
    bool rescaled = false;
    std::array<std::unique_ptr<RectBlock>, 256> rects;
};

class ImageFont : public TMyFont {
public:
    // Glyph images one drawing call can queue.
    static constexpr int32_t kGlyphQueueSize = 4096;

    // Reads the descriptor (a file-layer name) into a new FontData.
    explicit ImageFont(const std::string& fileName);
    ImageFont(const ImageFont&) = delete;
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    int32_t GetAscent() override;
    int32_t GetAscentPadding() override;
    int32_t GetDescent() override;
    int32_t GetHeight() override;
    int32_t GetLineSpacingOffset() override;
    int32_t GetLineSpacing() override;
    int32_t MeasureString(const std::u16string& text) override;
    int32_t MeasureStringW(const std::u16string& text) override;
    int32_t CharWidthW(char16_t code) override { return GlyphAdvanceW(code, 0); }
    int32_t GlyphAdvanceW(char16_t code, char16_t previous) override;
    TMyFont* Clone() const override;

    virtual void BuildActiveLayers();
    // x is the start of the pen, y the baseline. The glyph list (when given) receives where
    // each glyph image landed; the width output the pen's travel. With draw false nothing
    // is drawn but both outputs are filled.
    virtual void RenderText(int32_t x, int32_t y, const std::string& text, uint32_t color, int32_t ignored,
                            std::vector<TFontRect>* glyphs, int32_t* width, bool draw);
    virtual void RenderTextW(int32_t x, int32_t y, const std::u16string& text, uint32_t color, int32_t ignored,
                             std::vector<TFontRect>* glyphs, int32_t* width, bool draw);
    virtual int32_t GlyphWidth(uint8_t code) { return GlyphAdvance(code, 0); }
    virtual int32_t GlyphAdvance(uint8_t code, uint8_t previous);
    virtual void DrawText(int32_t x, int32_t y, const std::string& text, uint32_t color, int32_t ignored = 0,
                          bool draw = true);
    virtual void DrawTextW(int32_t x, int32_t y, const std::u16string& text, uint32_t color, int32_t ignored = 0,
                           bool draw = true);
    virtual void SetPointSize(int32_t size);
    virtual int32_t GetPointSize() const { return mPointSize; }
    virtual void SetScale(float scale);
    virtual int32_t GetDefaultPointSize() const { return mData->GetDefaultPointSize(); }
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag) const;
    virtual std::u16string GetDefineText(const std::string& name) const;
    virtual void EnsureLayers();

    float GetScale() const { return mScale; }
    bool IsLoaded() const { return mData->IsLoaded(); }
    const FontData& GetData() const { return *mData; }
    const std::vector<ActiveFontLayer>& GetActiveLayers() {
        EnsureLayers();
        return mActive;
    }
    bool LayersValid() const { return mLayersValid; }

private:
    ImageFont(const ImageFont& other, int);
    // The shared advance of one character: wide selects the block of the high byte.
    int32_t Advance(uint32_t glyph, uint32_t previous, bool wide);
    template <typename Text>
    void Render(int32_t x, int32_t y, const Text& text, bool wide, uint32_t color, std::vector<TFontRect>* glyphs,
                int32_t* width, bool draw);
    void BuildRescaledSheet(ActiveFontLayer& active, int32_t sheetW, int32_t sheetH);

    FontData* mData = nullptr;
    int32_t mPointSize = 0;
    std::vector<std::u16string> mTags;
    bool mLayersValid = false;
    std::vector<ActiveFontLayer> mActive;
    float mScale = 1.0f;
};
