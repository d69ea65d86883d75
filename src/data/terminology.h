#pragma once
// Every text the player sees, looked up by key in "termins.xml" (a spreadsheet saved as
// XML: each row holds the key in its first cell and the text in its second). Keys match
// without regard to the case of A to Z; a missing key answers the key itself.

#include <locale>
#include <map>
#include <string>

class TTerminology {
public:
    // Takes the user's default locale; a locale named by the environment that is not
    // installed falls back to the classic one.
    TTerminology();

    // Reads the rows of the file's first "Worksheet"/"Table"; false when the file has no
    // root element, worksheet or table. Later rows replace earlier ones of the same key.
    bool Load(const std::string& name);

    // The text of the key; a missing key answers the key (its own case) widened byte by
    // byte; an empty key the empty text.
    std::u16string GetTextW(const std::string& key) const;
    // The text narrowed by WideToMultiByte; a missing key answers the key.
    std::string GetText(const std::string& key) const;
    // Typed text: each byte widened through the locale's character classification.
    std::u16string WidenWithLocale(const std::string& text) const;
    std::string NarrowText(const std::u16string& text) const;

    size_t Size() const { return mDictionary.size(); }

private:
    std::locale mLocale;
    std::map<std::string, std::u16string> mDictionary;
};

// The singleton, created on first use.
TTerminology* GetTerminology();
void DestroyTerminology();

// The program has no language setting: false.
bool IsJapanese();
std::u16string Utf8ToWide(const std::string& text);
