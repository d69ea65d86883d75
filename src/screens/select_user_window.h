#pragma once
// The player list: up to six rows with the players' names ("name1" to "name6"), the
// selected one filled; "create" (id 1) asks for a new player's name, "delete" (id 2) asks
// whether the selected player is to go, and OK and the cross (ids 3 and 4) close the
// window with result 0. The caller learns what happened from the window when it hears the
// result: whether the selection or the list changed, and the selected index, which it
// then makes the current player.
//
// The settings object keeps the list. A seventh player is refused, and should a stored
// list hold more than six, only the first six are shown and can be chosen.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/fly_window.h"

class TMyButton;
class TSimpleTextSelected;

inline constexpr int32_t kSelectUserWindowId = 305;
// Rows in the list, and the most players there can be.
inline constexpr int32_t kMaxPlayers = 6;

class TSelectUserWindow : public TFlyWindow, public TFlyWindowListener, public TMyWindowListener {
public:
    explicit TSelectUserWindow(TFlyWindowListener* listener);

    void LoadFromXml(const std::string& path, bool loadFile) override;
    // The description's rows are built whatever their create flag says.
    std::unique_ptr<TUIInfoHolder> CreateInfoHolder() override;
    TMyWindow* CreateControl(TUIBaseBox* box) override;

    void OnClick(int32_t parentId, TMyWindow* parent, int32_t buttonId, TMyButton* button) override;
    // A row clicked (a release on it).
    void OnMouseUp(TMyWindow* window, const TWindowMouseEvent& event) override;
    // Both the window's own end and the end of the dialogs it opened (delete confirmation
    // 1, name entry 101) arrive here.
    void OnClosed(TFlyWindow* window, int32_t id, int32_t result) override;
    using TFlyWindow::OnMouseUp;

    bool IsChanged() const { return mChanged; }
    // -1 when there are no players.
    int32_t GetSelectedIndex() const { return mSelected; }
    TSimpleTextSelected* GetRow(int32_t index) const { return mRows[index]; }

private:
    // Every row emptied, then the players' names in their rows, the selected one marked.
    void Refresh();
    // Marks and colours the filled rows after the selection moved.
    void MarkSelectedRow();
    int32_t ShownPlayers() const;
    void UpdateDeleteButton();

    TMyButton* mDelete = nullptr;
    TMyButton* mOk = nullptr;
    TMyButton* mCreate = nullptr;
    TSimpleTextSelected* mRows[kMaxPlayers] = {};
    int32_t mSelected = -1;
    bool mChanged = false;
};
