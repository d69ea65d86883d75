#pragma once
// The host's panel of tool slots (a hook of the engine context). The room asks it where
// the held lens tool sits, to build the lens for ghost and infrared objects, and where
// the tool a hint points at is shown; this game installs no panel, so the room takes its
// paths for a missing slot. The panel's rules are here for a host that installs one;
// its drawing, slot geometry and input are the host's.
//
// Two rows of slots: the scrolled row shows the tools without the panel flag (`special`)
// from the scroll index on, the fixed row those with it from the first.

#include <cstdint>
#include <vector>

#include "gfx/value_oscillator.h"

class TTool;

struct TItemsPanelSlot {
    TTool* tool = nullptr;
    TValueOscillator pulse;
    // Where the host shows the slot, and whether it is in use.
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    bool active = true;
};

class TItemsPanel {
public:
    virtual ~TItemsPanel() = default;

    // A pulsing tool (kind 1) pulses 1.0 - 1.05 - 1.1 in legs of 0.5 s without end; any
    // other holds 1.0.
    void SetSlotTool(TItemsPanelSlot& slot, TTool* tool);
    // Fills both rows from the tools; with scrollToEnd the scrolled row shows the last ones.
    void Refresh(bool scrollToEnd);
    // The slot holding the tool, scrolled row first; null when none does.
    TItemsPanelSlot* FindSlot(const TTool* tool);
    // The first slot holding a lens tool (kind 3).
    TItemsPanelSlot* FindSpecialSlot();
    // Brings the tool into the scrolled row: its slot index, or -1 for a tool the panel
    // does not have.
    int32_t ScrollTo(const TTool* tool);
    // The row hints search: the fixed one with rowChoice set, else the scrolled one.
    const std::vector<TItemsPanelSlot>& HintRow() const { return rowChoice ? fixedRow : scrolledRow; }

    // Held, the host's.
    std::vector<TTool*>* tools = nullptr;
    std::vector<TItemsPanelSlot> scrolledRow;
    std::vector<TItemsPanelSlot> fixedRow;
    int32_t scrollIndex = 0;
    int32_t capacity = 0;
    // Set: hints search the fixed row, else the scrolled row.
    bool rowChoice = false;
    bool refreshed = false;
    // The panel's place on screen; the back hint stands above its middle.
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// The installed panel, else null.
TItemsPanel* GetItemsPanel();
