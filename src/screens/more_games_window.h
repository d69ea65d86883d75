#pragma once
// TMoreGamesWindow: the screen that shows the maker's other games, with a link to each
// and a way back to the main menu. The two links are the "param" texts of the boxes "wgp"
// and "wgc" of its description; the game has no network of its own, so a link is handed
// to the user's browser, and only an absolute http or https address is: any other text is
// refused with a log line and opens nothing.

#include <cstdint>
#include <functional>
#include <string>

#include "ui/classic_window.h"

class TMoreGamesWindow : public TClassicWindow {
public:
    static constexpr int32_t kBackId = 1;
    static constexpr int32_t kFirstLinkId = 10;
    static constexpr int32_t kSecondLinkId = 11;

    // Hands an address to the browser; answers whether it was started.
    using TLinkOpener = std::function<bool(const std::string&)>;

    // From "ui/moregames.xml"; links open through the shell.
    TMoreGamesWindow();
    ~TMoreGamesWindow() override;

    // The description, then the two links.
    void LoadFromXml(const std::string& path, bool loadFile) override;
    void OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) override;

    // Opens the link when it is an absolute http or https address; answers whether the
    // opener was asked.
    bool OpenLink(const std::string& link);

    const std::string& GetFirstLink() const { return mFirstLink; }
    const std::string& GetSecondLink() const { return mSecondLink; }
    // Tests hand in an opener that launches nothing; null brings the shell back.
    void SetLinkOpener(TLinkOpener opener);

private:
    std::string mFirstLink;
    std::string mSecondLink;
    TLinkOpener mOpener;
};
