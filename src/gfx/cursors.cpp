/*
 * Loads a set of named pointers from XML, keeps one of them current and shows it either as an
 * image drawn at the mouse or as an SDL cursor. Loading appends the cursors, loads their images
 * and picks "default"; after that Select and SetSystemMode move mCurrent and activate the new
 * choice. Update steps the current cursor's animation and Draw paints it, both only while the
 * pointer is inside and the set is enabled. The lookup and the system pointer's visibility both
 * read mCustomMode, so a mode change has to refresh both.
 */
#include "gfx/cursors.h"

#include <tinyxml.h>

#include <algorithm>
#include <vector>

#include "core/file_layer.h"
#include "data/string_utils.h"
#include "data/xml.h"
#include "gfx/frame_sheet.h"
#include "gfx/image_file.h"

namespace {

// Made by the first GetGameCursors and owned here until DestroyGameCursors.
TGameCursors* gCursors = nullptr;

}  // namespace

// ---- TGameCursor ------------------------------------------------------------------------

void TGameCursor::LoadImage() {
    image.Load(fileName);
    const TTextureHandle texture = image.GetTexture();
    const int32_t texW = texture ? static_cast<int32_t>(texture->GetWidth()) : 0;
    const int32_t texH = texture ? static_cast<int32_t>(texture->GetHeight()) : 0;
    // A strip has no more frames than its image holds cells.
    frames = std::clamp(frames, 1, rectW > 0 ? FrameSheetCapacity(texW, texH, rectW, rectH) : 1);
}

// Strip frames are placed from the index and the cell size alone; rectX and rectY count only for a
// single frame.
SDL_Rect TGameCursor::FrameRect(int32_t index) const {
    const TTextureHandle texture = image.GetTexture();
    const int32_t texW = texture ? static_cast<int32_t>(texture->GetWidth()) : 0;
    const int32_t texH = texture ? static_cast<int32_t>(texture->GetHeight()) : 0;
    // A strip needs a frame width to be cut; without one the cursor is a single frame.
    if (frames <= 1 || rectW <= 0) {
        if (rectW <= 0) return SDL_Rect{0, 0, texW, texH};
        const TFrameRect r = texture ? CutToSheet(TFrameRect{rectX, rectY, rectW, rectH}, texW, texH)
                                     : TFrameRect{rectX, rectY, rectW, rectH};
        return SDL_Rect{r.x, r.y, r.w, r.h};
    }
    TFrameRect r = FrameSheetRect(index, rectW, rectH, texW);
    if (texture) r = CutToSheet(r, texW, texH);
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

void TGameCursor::Update(float seconds) {
    frameTimer += seconds;
    // speed is the seconds a frame stays. Time beyond it is dropped, not carried over: at speed
    // 0.1, two updates of 0.06 change the frame at 0.12 and the timer restarts from 0. A speed of
    // 0 moves on at each update.
    if (frameTimer < speed) return;
    frame = frame + 1 < frames ? frame + 1 : 0;
    frameTimer = 0.0f;
    const SDL_Rect r = FrameRect(frame);
    image.GetParams().SetSourceRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                                    static_cast<float>(r.h));
}

void TGameCursor::Activate() {
    frameTimer = 0.0f;
    frame = 0;
    // Set at once, because Update sets the rectangle only when a frame's time is up and would
    // leave the previously shown frame on screen until then.
    const SDL_Rect r = FrameRect(0);
    image.GetParams().SetSourceRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                                    static_cast<float>(r.h));
}

void TGameCursor::Draw(int32_t mouseX, int32_t mouseY) {
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    // The image is placed by its centre, so half its size is added before the hot spot is taken
    // off. With width 32, hotX 4 and the mouse at 100, the centre is 112, the left edge 96 and the
    // hot spot 96 + 4 = 100.
    image.SetPosition(static_cast<float>(mouseX + w / 2 - hotX), static_cast<float>(mouseY + h / 2 - hotY), true);
    image.Draw(1.0f);
}

void TGameCursor::DrawAt(int32_t x, int32_t y) {
    image.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    image.Draw(1.0f);
}

// ---- TSystemGameCursor ------------------------------------------------------------------

TSystemGameCursor::~TSystemGameCursor() {
    if (mSdlCursor != nullptr) SDL_FreeCursor(mSdlCursor);
    mSdlCursor = nullptr;
}

SDL_Cursor* TSystemGameCursor::MakeSdlCursor() {
    std::string path = "assets/" + fileName;
    if (path.find('.') == std::string::npos) path += ".png";
    SDL_Surface* picture = FileExists(path) ? LoadImageFile(path) : nullptr;
    if (picture == nullptr) return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(picture, hotX, hotY);
    // The surface is ours to free, whether or not SDL made a cursor from it.
    SDL_FreeSurface(picture);
    return cursor;
}

void TSystemGameCursor::Activate() {
    // One SDL cursor per system cursor, made on first use: activating it again only
    // selects it, so switching cursors does not leak a new SDL cursor each time.
    if (!mMade) {
        // Set before the attempt and whatever its result, so a missing picture is looked for once
        // and not at each activation.
        mMade = true;
        mSdlCursor = MakeSdlCursor();
    }
    // Without a picture the system pointer stays as it is.
    if (mSdlCursor != nullptr) SDL_SetCursor(mSdlCursor);
}

// ---- TGameCursors -----------------------------------------------------------------------

TGameCursors::~TGameCursors() {
    // mCurrent only borrows from mCursors, which owns the cursors.
    mCurrent = nullptr;
    mCursors.clear();
}

void TGameCursors::LoadCursors(const std::string& fileName) {
    TiXmlDocument* document = nullptr;
    TiXmlElement* root = LoadXmlRoot(fileName, document);
    if (root == nullptr) {
        delete document;
        ApplyPointerVisibility();
        return;
    }
    // The set may be the root itself or a direct child of it.
    TiXmlElement* set = root->ValueStr() == "cursors" ? root : root->FirstChildElement("cursors");
    std::vector<TiXmlElement*> items;
    if (set != nullptr) XmlChildElements(set, "cursor", items);
    for (TiXmlElement* item : items) {
        const bool system = XmlAttrBool(item, "system", false);
        std::unique_ptr<TGameCursor> cursor =
            system ? std::make_unique<TSystemGameCursor>() : std::make_unique<TGameCursor>();
        cursor->system = system;
        cursor->name = XmlAttrString(item, "name", "");
        cursor->fileName = XmlAttrString(item, "filename", "");
        // The rectangle lies in the image and the hot spot near it: both are kept within
        // the largest sheet before anything is computed from them.
        int32_t rect[4] = {0, 0, 0, 0};
        XmlAttrInt4(rect, ",", item, "rect");
        cursor->rectX = ClampToSheet(rect[0]);
        cursor->rectY = ClampToSheet(rect[1]);
        cursor->rectW = ClampToSheet(rect[2]);
        cursor->rectH = ClampToSheet(rect[3]);
        std::vector<std::string> hot;
        XmlAttrSplit(item, "hotspot", ',', hot);
        auto hotCoordinate = [](int32_t v) { return std::clamp(v, -kMaxSheetSide, kMaxSheetSide); };
        // A missing coordinate counts as 0. Negative ones are kept, so the hot spot may lie
        // outside the image.
        cursor->hotX = !hot.empty() ? hotCoordinate(ParseLeadingInt(hot[0].c_str())) : 0;
        cursor->hotY = hot.size() > 1 ? hotCoordinate(ParseLeadingInt(hot[1].c_str())) : 0;
        cursor->frames = XmlAttrInt(item, "frames", 1);
        cursor->speed = XmlAttrFloat(item, "speed", 0.0f);
        mCursors.push_back(std::move(cursor));
    }
    // Runs over the whole set, so cursors from an earlier call load their images again too.
    for (auto& cursor : mCursors) cursor->LoadImage();
    SelectDefault();
    // The document owns the elements read above, so it goes only after the last of them is used.
    delete document;
    ApplyPointerVisibility();
}

TGameCursor* TGameCursors::Find(const std::string& name) const {
    for (const auto& cursor : mCursors) {
        // The inequality picks the family: in custom mode only cursors with system false match,
        // otherwise only those with system true.
        if (cursor->system != mCustomMode && cursor->name == name) return cursor.get();
    }
    return nullptr;
}

void TGameCursors::Select(const std::string& name) {
    TGameCursor* cursor = Find(name);
    // An unknown name keeps the present cursor, and naming the current one again does not restart
    // its animation.
    if (cursor == nullptr || cursor == mCurrent) return;
    mCurrent = cursor;
    mCurrent->Activate();
}

void TGameCursors::SelectDefault() {
    if (mCursors.empty()) return;
    // Unlike Select, this leaves no current cursor when the family has no "default", and it
    // restarts the default even if it was current.
    mCurrent = Find("default");
    if (mCurrent != nullptr) mCurrent->Activate();
}

void TGameCursors::SetSystemMode(bool custom) {
    // Must change before the Find below, which searches the family this flag selects.
    mCustomMode = custom;
    if (mCurrent != nullptr) {
        TGameCursor* namesake = Find(mCurrent->name);
        if (namesake != nullptr && namesake != mCurrent) {
            mCurrent = namesake;
            mCurrent->Activate();
        }
    }
    ApplyPointerVisibility();
}

bool TGameCursors::WantsSystemPointer() const {
    if (!mCustomMode) return true;
    // Custom mode hides the system pointer only when a drawn cursor will take its place.
    return mCurrent == nullptr || mCurrent->system || !mCurrent->image.GetTexture();
}

void TGameCursors::ApplyPointerVisibility() const { SDL_ShowCursor(WantsSystemPointer() ? SDL_ENABLE : SDL_DISABLE); }

void TGameCursors::Update(float seconds) {
    if (!mInside || !mEnabled) return;
    if (mCurrent != nullptr) mCurrent->Update(seconds);
    // Select does not touch visibility itself, so a switch to or from a cursor with an image takes
    // effect here.
    ApplyPointerVisibility();
}

void TGameCursors::Draw() {
    if (!mInside || !mEnabled || mCurrent == nullptr) return;
    mCurrent->Draw(mMouseX, mMouseY);
}

TGameCursors* GetGameCursors() {
    // A call after DestroyGameCursors makes a new, empty set; GameCursorsExist asks without
    // creating one.
    if (gCursors == nullptr) gCursors = new TGameCursors();
    return gCursors;
}

bool GameCursorsExist() { return gCursors != nullptr; }

void DestroyGameCursors() {
    delete gCursors;
    gCursors = nullptr;
}
