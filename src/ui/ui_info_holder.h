#pragma once
// TUIInfoHolder: one window description of the "ui/" folder, parsed. The root element's
// "style" children are read first, all of them, in document order; then its "object"
// children, each into a box of the kind its "type" names. A box that names a style gets
// it right after it is read: from this holder, else from the global description (which
// is why a box may name a style that stands after it in the file). The first style of a
// name wins; types that name no kind are skipped without a word.
//
// GlobalUIHolder holds "ui/interface.xml" and then "buy.xml": the styles every window
// falls back to, and the shared boxes (the board window's, the tutorial tips).

#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/ui_base_box.h"

class TUIInfoHolder {
public:
    TUIInfoHolder() = default;
    TUIInfoHolder(const TUIInfoHolder&) = delete;
    TUIInfoHolder& operator=(const TUIInfoHolder&) = delete;
    virtual ~TUIInfoHolder() = default;

    // A new box of the kind the "type" names, or null. A holder of a screen with kinds of
    // its own answers those and passes the rest on.
    virtual std::unique_ptr<TUIBaseBox> CreateBox(const std::string& type) const;
    virtual std::unique_ptr<TUIStyle> CreateStyle(const std::string& type) const;

    // Reads one description into the holder (null: nothing). What the holder had stays;
    // new boxes are appended.
    void Load(const TiXmlElement* root);
    // Opens the file through the XML layer and reads it; a missing or damaged file leaves
    // the holder as it was (the XML layer has logged why). Answers whether it was read.
    bool LoadFile(const std::string& path);
    // The first box of exactly that name, or null.
    TUIBaseBox* FindBox(const std::string& name) const;
    const TUIStyle* FindStyle(const std::string& name) const;

    size_t GetBoxCount() const { return mBoxes.size(); }
    TUIBaseBox* GetBox(size_t index) const { return mBoxes[index].get(); }
    size_t GetStyleCount() const { return mStyles.size(); }
    // Drops every box and style.
    void Clear();

private:
    std::vector<std::unique_ptr<TUIBaseBox>> mBoxes;
    std::map<std::string, std::unique_ptr<TUIStyle>> mStyles;
};

// The process-wide description, alive for the whole run.
TUIInfoHolder& GlobalUIHolder();
