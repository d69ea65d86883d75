#pragma once
// The new player's name: a fly-in dialog with one edit box ("edit", at most 10
// characters) that starts with the default name selected, so that the first typed letter
// replaces it. Only Latin letters, digits and the Cyrillic letters А to я can be typed.
// OK (id 1) closes the dialog with 1 when the name is not empty; any other button closes
// it with its own id. The caller's listener reads the name from the dialog when it hears
// the result, before the window manager deletes the dialog.
//
// Names are kept as UTF-8, so that every letter the edit box takes comes back unchanged
// wherever the name is shown again.
//
// Text input (SDL's) is on for as long as the dialog exists.

#include <cstdint>
#include <string>

#include "ui/fly_window.h"

class TMyEditWindow;

// Window id of the name entry.
inline constexpr int32_t kUserNameWindowId = 101;
// The most characters a name has.
inline constexpr int32_t kUserNameMaxLength = 10;

// Whether the name entry takes the code point: a-z, A-Z, 0-9, U+0410 to U+044F.
bool IsUserNameCharacter(int32_t character);

class TUserNameWindow : public TFlyWindow {
public:
    explicit TUserNameWindow(TFlyWindowListener* listener);
    ~TUserNameWindow() override;

    // The description, then the edit box with the default name selected.
    void LoadFromXml(const std::string& path, bool loadFile) override;
    bool AcceptChar(int32_t id, int32_t character) override;
    // Enter in the edit box is the OK button.
    void OnSubmit(int32_t id, const std::u16string& text) override;
    void OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) override;

    // The edit box's text as it is stored: UTF-8.
    std::string GetEnteredName() const;
    TMyEditWindow* GetEdit() const { return mEdit; }

private:
    void Confirm();

    TMyEditWindow* mEdit = nullptr;
};
