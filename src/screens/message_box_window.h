#pragma once
// The game's two message boxes: a caption and a message from the terminology over a small
// panel that flies in, and the buttons of its description, OK alone ("ui/mbok.xml") or OK
// and Cancel ("ui/mbokcancel.xml"). A click on a button flies the box out with the
// button's id as the result (OK is 1); the caller's listener hears it with the window id
// the caller chose, which is how a caller with several boxes tells them apart. The two
// classes differ in their description only.

#include <cstdint>
#include <string>

#include "ui/fly_window.h"

class TMessageBoxWindow : public TFlyWindow {
public:
    // Nothing is read until Load (MakeWindow does both). An empty key shows nothing, a key
    // the terminology lacks shows itself.
    TMessageBoxWindow(TFlyWindowListener* listener, std::string path, std::string captionKey,
                      std::string messageKey, int32_t windowId);

    // The description, then the two texts ("caption" and "mess"; either may be missing).
    void LoadFromXml(const std::string& path, bool loadFile) override;

    const std::string& GetCaptionKey() const { return mCaptionKey; }
    const std::string& GetMessageKey() const { return mMessageKey; }

private:
    std::string mCaptionKey;
    std::string mMessageKey;
};

class TMessageBoxOkWindow : public TMessageBoxWindow {
public:
    TMessageBoxOkWindow(TFlyWindowListener* listener, std::string captionKey, std::string messageKey,
                        int32_t windowId);
};

class TMessageBoxOkCancelWindow : public TMessageBoxWindow {
public:
    TMessageBoxOkCancelWindow(TFlyWindowListener* listener, std::string captionKey, std::string messageKey,
                              int32_t windowId);
};
