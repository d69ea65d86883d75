#pragma once
// THelpWindow: the rules of the game as pages of "help.xml", turned with the arrows and
// closed with the cross. The pages are drawn at the window's own corner wherever its
// flight puts it, so they fly in and out with the dialog. An arrow shows only where there
// is a page to turn to.

#include <cstdint>
#include <string>

#include "ui/fly_window.h"
#include "ui/page_set.h"

class TMyButton;

class THelpWindow : public TFlyWindow {
public:
    static constexpr int32_t kWindowId = 333;
    static constexpr int32_t kPrevId = 1;
    static constexpr int32_t kCloseId = 2;
    static constexpr int32_t kNextId = 3;

    // Id 333, from "ui/help.xml".
    explicit THelpWindow(TFlyWindowListener* listener);
    ~THelpWindow() override;

    // The description, then the pages of "help.xml".
    void LoadFromXml(const std::string& path, bool loadFile) override;
    // The current page's animations, then the flight.
    bool Update(float seconds) override;
    void DrawSelf() override;
    void OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) override;

    const TPageSet& GetPages() const { return mPages; }

private:
    void UpdateButtons();

    TPageSet mPages;
    TMyButton* mPrev = nullptr;
    TMyButton* mClose = nullptr;
    TMyButton* mNext = nullptr;
};
