/*
 * Builds the two message boxes from one shared class. ShowMessageBoxWindow picks the class and
 * with it the description, MakeWindow constructs and loads the window, and the window manager puts
 * it on top. The constructor only stores the text keys, because the controls that show them exist
 * only after the base class has read the description; LoadFromXml then hands the keys over.
 */
#include "screens/message_box_window.h"

#include "screens/screen_controls.h"
#include "screens/screen_flow.h"
#include "ui/simple_text_image.h"
#include "ui/window_manager.h"

namespace {
void SetChildTextKey(TMyWindow& window, const char* name, const std::string& key) {
    if (auto* text = FindControl<TSimpleTextImage>(window, name)) text->SetTextKey(key);
}
}  // namespace

TMessageBoxWindow::TMessageBoxWindow(TFlyWindowListener* listener, std::string path, std::string captionKey,
                                     std::string messageKey, int32_t windowId)
    : TFlyWindow(listener, std::move(path)), mCaptionKey(std::move(captionKey)), mMessageKey(std::move(messageKey)) {
    // The id is the caller's choice and need not be unique; the options dialog passes -1 with no
    // listener, as it waits for no answer.
    mId = windowId;
}

void TMessageBoxWindow::LoadFromXml(const std::string& path, bool loadFile) {
    TFlyWindow::LoadFromXml(path, loadFile);
    SetChildTextKey(*this, "caption", mCaptionKey);
    SetChildTextKey(*this, "mess", mMessageKey);
}

TMessageBoxOkWindow::TMessageBoxOkWindow(TFlyWindowListener* listener, std::string captionKey, std::string messageKey,
                                         int32_t windowId)
    : TMessageBoxWindow(listener, "ui/mbok.xml", std::move(captionKey), std::move(messageKey), windowId) {}

TMessageBoxOkCancelWindow::TMessageBoxOkCancelWindow(TFlyWindowListener* listener, std::string captionKey,
                                                     std::string messageKey, int32_t windowId)
    : TMessageBoxWindow(listener, "ui/mbokcancel.xml", std::move(captionKey), std::move(messageKey), windowId) {}

void ShowMessageBoxWindow(TFlyWindowListener* listener, const std::string& captionKey, const std::string& messageKey,
                          int windowId, bool withCancel) {
    // Both branches release the window from its smart pointer, so nothing in this function deletes
    // it afterwards.
    TMyWindow* window = nullptr;
    if (withCancel) {
        window = MakeWindow<TMessageBoxOkCancelWindow>(listener, captionKey, messageKey, windowId).release();
    } else {
        window = MakeWindow<TMessageBoxOkWindow>(listener, captionKey, messageKey, windowId).release();
    }
    GetWindowManager()->AddTopWindow(window, 0.0f);
}
