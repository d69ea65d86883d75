/*
 * Turns a page file into pages held in memory and draws any one of them at a movable origin. Load
 * builds each page through LoadPage, which adds the page's own shift to every position, so drawing
 * has only the origin left to add. Paging moves mCurrentPage within the loaded pages and restarts
 * that page's animations, while DrawPage takes its index from the caller and leaves mCurrentPage
 * alone. One text label is shared by all blocks and is set up anew for each.
 */
#include "ui/page_set.h"

#include "core/global_context.h"
#include "data/terminology.h"
#include "ui/simple_text_image.h"
#include "ui/ui_attributes.h"

namespace {

void LoadText(const TiXmlElement* element, const TPageSetPage& page, TPageSetText& block) {
    TUIRect rect = {0, 0, 0, 0};
    if (!ReadUIRect(element, "rect", rect) || rect[2] == 0) {
        rect = {XmlAttrInt(element, "x", 0), XmlAttrInt(element, "y", 0), XmlAttrInt(element, "w", 0),
                XmlAttrInt(element, "h", 0)};
    }
    // With a page DX of 10 and an x of 5 the block is stored at 15.
    block.x = rect[0] + page.dx;
    block.y = rect[1] + page.dy;
    block.w = rect[2];
    block.h = rect[3];
    // The text itself is stored, not its key, so a later change of the terminology does not reach
    // pages already loaded.
    block.text = GetTerminology()->GetTextW(XmlAttrString(element, "id", ""));
    block.color = XmlAttrColor(element, "color", TColor4f{});
    block.alignment = XmlAttrInt(element, "align", 0);
    block.font = XmlAttrString(element, "font", "");
}

std::unique_ptr<TPageSetPage> LoadPage(const TiXmlElement* element) {
    auto page = std::make_unique<TPageSetPage>();
    // Read before the children, because every position below adds the shift.
    page->dx = XmlAttrInt(element, "DX", 0);
    page->dy = XmlAttrInt(element, "DY", 0);

    std::vector<const TiXmlElement*> children;
    XmlChildElements(element, "text", children);
    page->texts.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) LoadText(children[i], *page, page->texts[i]);

    children.clear();
    XmlChildElements(element, "image", children);
    page->pictures.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        TPageSetPicture& picture = page->pictures[i];
        picture.x = XmlAttrInt(children[i], "x", 0) + page->dx;
        picture.y = XmlAttrInt(children[i], "y", 0) + page->dy;
        picture.image.Load(XmlAttrString(children[i], "image", ""));
    }

    children.clear();
    XmlChildElements(element, "cadrimage", children);
    for (const TiXmlElement* child : children) {
        TPageSetAnimation item;
        item.position = TPoint{XmlAttrInt(child, "x", 0) + page->dx, XmlAttrInt(child, "y", 0) + page->dy};
        item.animation = std::make_unique<TCadrImage>();
        item.animation->LoadFromXml(child, true, "");
        // The item owns its animation through a unique_ptr, so it can only be moved into the list.
        page->animations.push_back(std::move(item));
    }
    return page;
}

}  // namespace

TPageSet::TPageSet() = default;

// Defined here, where TSimpleTextImage is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete the label.
TPageSet::~TPageSet() = default;

void TPageSet::Load(const std::string& path) {
    mCurrentPage = 0;
    const TiXmlElement* root = LoadXmlFile(path);
    // Pages and label from an earlier load stay as they are, but the current page is already back
    // at 0.
    if (root == nullptr) return;
    std::vector<const TiXmlElement*> pages;
    XmlChildElements(root, "page", pages);
    // Pages are appended: loading a file of 2 pages into a set of 3 gives 5, and page 0 is still
    // the first of the old ones.
    for (const TiXmlElement* element : pages) mPages.push_back(LoadPage(element));
    // Comes after the loop because LoadPage still reads the document's elements. The pointer is
    // cleared so that nobody uses or deletes the document again.
    delete gGlobalContext.currentDocument;
    gGlobalContext.currentDocument = nullptr;
    mTextLabel = std::make_unique<TSimpleTextImage>();
    RestartAnimations();
}

void TPageSet::DrawPage(float alpha, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= mPages.size()) return;
    TPageSetPage& page = *mPages[static_cast<size_t>(index)];
    // Without a label the texts are skipped, and pictures and animations are still drawn.
    if (mTextLabel != nullptr) {
        TSimpleTextImage& label = *mTextLabel;
        for (const TPageSetText& block : page.texts) {
            // Every property is set for every block, since the label still holds those of the
            // block drawn before it.
            label.SetFont(block.font.empty() ? "default" : block.font);
            label.SetColor(block.color);
            label.SetWrapped(true);
            label.SetRect(mOriginX + block.x, mOriginY + block.y, block.w, block.h);
            label.SetTextFlags(block.alignment);
            label.SetTextW(block.text);
            label.SetAlpha(alpha);
            label.DrawSelf();
        }
    }
    for (TPageSetPicture& picture : page.pictures) {
        picture.image.SetPosition(static_cast<float>(mOriginX + picture.x), static_cast<float>(mOriginY + picture.y),
                                  false);
        picture.image.Draw(alpha);
    }
    for (TPageSetAnimation& item : page.animations) {
        item.animation->GetImage().SetPosition(static_cast<float>(mOriginX + item.position.x),
                                               static_cast<float>(mOriginY + item.position.y), false);
        item.animation->Draw(alpha);
    }
}

void TPageSet::NextPage() {
    if (mPages.empty()) return;
    // With 3 pages and page 2 current, 2 + 1 is not below 3 and the page stays.
    if (static_cast<size_t>(mCurrentPage) + 1 < mPages.size()) ++mCurrentPage;
    RestartAnimations();
}

void TPageSet::PrevPage() {
    if (mPages.empty()) return;
    if (mCurrentPage > 0) --mCurrentPage;
    RestartAnimations();
}

void TPageSet::Clear() {
    mPages.clear();
    mTextLabel.reset();
    // Keeps the index valid for GetCurrentAnimations once pages are loaded again.
    mCurrentPage = 0;
}

std::vector<TPageSetAnimation>& TPageSet::GetCurrentAnimations() {
    // A member is returned because the result is a reference and must outlive the call. It has to
    // stay empty, as it stands for having no animations.
    if (mPages.empty()) return mNoAnimations;
    return mPages[static_cast<size_t>(mCurrentPage)]->animations;
}

void TPageSet::RestartAnimations() {
    for (TPageSetAnimation& item : GetCurrentAnimations()) item.animation->Play(-1);
}
