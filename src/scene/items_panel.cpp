/*
 * Assigns the player's tools to two rows of slots and finds them there again. Refresh splits the
 * tools by their special flag and refills both rows from the scroll index and the tool list, so
 * slot contents last until the next refresh. The searches look at the slots as they were last
 * filled.
 */
#include "scene/items_panel.h"

#include <algorithm>

#include "scene/engine_context.h"
#include "scene/tool.h"

namespace {
constexpr int32_t kToolKindPulsing = 1;

// The result points into the row and is valid until the host resizes it. A null tool matches the
// first empty slot.
TItemsPanelSlot* FindIn(std::vector<TItemsPanelSlot>& row, const TTool* tool) {
    auto it = std::find_if(row.begin(), row.end(), [&](const TItemsPanelSlot& s) { return s.tool == tool; });
    return it == row.end() ? nullptr : &*it;
}
}  // namespace

TItemsPanel* GetItemsPanel() { return GetEngineContext().itemsPanel; }

void TItemsPanel::SetSlotTool(TItemsPanelSlot& slot, TTool* tool) {
    slot.tool = tool;
    if (tool != nullptr && tool->GetKind() == kToolKindPulsing) {
        slot.pulse.loopLimit = -1;
        slot.pulse.Start(1.0f, 1.05f, 1.1f, 0.5f);
    } else {
        slot.pulse.Start(1.0f, 1.0f, 1.0f, 0.0f);
    }
}

void TItemsPanel::Refresh(bool scrollToEnd) {
    if (tools == nullptr) return;
    std::vector<TTool*> scrolled;
    std::vector<TTool*> fixed;
    for (TTool* tool : *tools) (tool->special ? fixed : scrolled).push_back(tool);
    // Seven scrolled tools and a capacity of 5 give index 2, which shows tools 2 to 6. With fewer
    // tools than places the index stays at 0.
    if (scrollToEnd) scrollIndex = std::max(0, static_cast<int32_t>(scrolled.size()) - capacity);
    for (size_t i = 0; i < scrolledRow.size(); ++i) {
        const size_t index = static_cast<size_t>(std::max(0, scrollIndex)) + i;
        SetSlotTool(scrolledRow[i], index < scrolled.size() ? scrolled[index] : nullptr);
    }
    for (size_t i = 0; i < fixedRow.size(); ++i) SetSlotTool(fixedRow[i], i < fixed.size() ? fixed[i] : nullptr);
    refreshed = true;
}

TItemsPanelSlot* TItemsPanel::FindSlot(const TTool* tool) {
    if (TItemsPanelSlot* slot = FindIn(scrolledRow, tool)) return slot;
    return FindIn(fixedRow, tool);
}

TItemsPanelSlot* TItemsPanel::FindSpecialSlot() {
    for (std::vector<TItemsPanelSlot>* row : {&scrolledRow, &fixedRow}) {
        for (TItemsPanelSlot& slot : *row) {
            // This goes by the tool's kind, not by its special flag, so both rows are searched.
            // Emptied slots hold null and are passed over.
            if (slot.tool != nullptr && slot.tool->GetKind() == kToolKindGhostCatcher) return &slot;
        }
    }
    return nullptr;
}

int32_t TItemsPanel::ScrollTo(const TTool* tool) {
    if (tools == nullptr) return -1;
    auto it = std::find(tools->begin(), tools->end(), tool);
    if (it == tools->end()) return -1;
    const int32_t i = static_cast<int32_t>(it - tools->begin());
    // A tool already on show keeps its slot; without a refresh the pulses are not restarted.
    for (size_t s = 0; s < scrolledRow.size(); ++s) {
        if (scrolledRow[s].tool == tool) return static_cast<int32_t>(s);
    }
    if (i < scrollIndex) {
        scrollIndex = i;
        Refresh(false);
        return 0;
    }
    const int32_t slots = static_cast<int32_t>(scrolledRow.size());
    scrollIndex = i - slots + 1;
    Refresh(false);
    return slots - 1;
}
