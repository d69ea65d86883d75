#pragma once
// TPageSet: paged illustrated text read from a page file (the help pages). Each page holds
// text blocks (terminology texts in rectangles, each with its font, colour and alignment),
// still pictures and frame animations, all placed relative to an origin the host sets
// before drawing, so a page moves with the window that shows it. Texts are looked up once,
// when the file is read; one text label, owned by the set, draws every block.
//
// Page file: any root element; its "page" children, in order, are the pages. A page's
// "DX" and "DY" are added to every position on it. Its children:
//   "text"       "rect" x.y.w.h (or, when absent or of width 0, "x", "y", "w", "h"), "id"
//                (terminology key), "color", "align" (the label's alignment code), "font"
//                (a font id; none means "default");
//   "image"      "x", "y", "image" (texture name);
//   "cadrimage"  "x", "y" and the attributes of a frame-strip animation.
// Drawn in this order: the text blocks, then the pictures, then the animations.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/xml.h"
#include "gfx/cadr_image.h"
#include "gfx/static_image.h"

class TSimpleTextImage;

struct TPageSetText {
    // DX and DY included.
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    std::u16string text;
    int32_t alignment = 0;
    TColor4f color;
    // Empty: the font "default".
    std::string font;
};

struct TPageSetPicture {
    StaticImage image;
    // DX and DY included.
    int32_t x = 0;
    int32_t y = 0;
};

struct TPageSetAnimation {
    std::unique_ptr<TCadrImage> animation;
    // DX and DY included.
    TPoint position;
};

struct TPageSetPage {
    int32_t dx = 0;
    int32_t dy = 0;
    std::vector<TPageSetText> texts;
    std::vector<TPageSetPicture> pictures;
    std::vector<TPageSetAnimation> animations;
};

class TPageSet {
public:
    TPageSet();
    ~TPageSet();
    TPageSet(const TPageSet&) = delete;
    TPageSet& operator=(const TPageSet&) = delete;

    // Reads the page file after what the set holds, from page 0, whose animations start.
    // A missing or damaged file adds no pages and no label (the XML layer has logged why).
    void Load(const std::string& path);
    // Draws one page at the origin; nothing when there is no such page.
    void DrawPage(float alpha, int32_t index);
    // One page on, staying on the last; its animations restart either way.
    void NextPage();
    // One page back, staying on the first; its animations restart either way.
    void PrevPage();
    // No pages and no label afterwards.
    void Clear();

    size_t GetPageCount() const { return mPages.size(); }
    const TPageSetPage& GetPage(size_t index) const { return *mPages[index]; }
    int32_t GetCurrentPage() const { return mCurrentPage; }
    // The current page's animations, which the host updates every frame; empty without
    // pages.
    std::vector<TPageSetAnimation>& GetCurrentAnimations();
    bool HasTextLabel() const { return mTextLabel != nullptr; }

    void SetOrigin(int32_t x, int32_t y) {
        mOriginX = x;
        mOriginY = y;
    }
    int32_t GetOriginX() const { return mOriginX; }
    int32_t GetOriginY() const { return mOriginY; }

private:
    void RestartAnimations();

    int32_t mOriginX = 0;
    int32_t mOriginY = 0;
    std::vector<std::unique_ptr<TPageSetPage>> mPages;
    int32_t mCurrentPage = 0;
    std::unique_ptr<TSimpleTextImage> mTextLabel;
    std::vector<TPageSetAnimation> mNoAnimations;
};
