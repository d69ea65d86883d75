#include "data/terminology.h"

#include <cwchar>
#include <type_traits>
#include <vector>

#include "core/environment.h"
#include "data/string_utils.h"
#include "data/xml.h"
#include "platform/utf.h"

namespace {

TTerminology* gTerminology = nullptr;

// std::locale("") throws when LANG or LC_* name a locale that is not installed; the
// program then runs in the classic locale rather than not at all.
std::locale UserLocale() {
    try {
        return std::locale("");
    } catch (...) {
        return std::locale::classic();
    }
}

const TiXmlElement* FirstChild(const TiXmlElement* element, const char* name) {
    return element != nullptr ? element->FirstChildElement(name) : nullptr;
}

}  // namespace

TTerminology::TTerminology() : mLocale(UserLocale()) {}

bool TTerminology::Load(const std::string& name) {
    const TiXmlElement* root = LoadXmlFile(name);
    if (root == nullptr) return false;
    const TiXmlElement* table = FirstChild(FirstChild(root, "Worksheet"), "Table");
    if (table == nullptr) return false;

    std::vector<const TiXmlElement*> rows;
    XmlChildElements(table, "Row", rows);
    for (const TiXmlElement* row : rows) {
        const TiXmlElement* keyCell = FirstChild(row, "Cell");
        if (keyCell == nullptr) continue;
        const TiXmlElement* keyData = FirstChild(keyCell, "Data");
        if (keyData == nullptr) continue;
        const std::string key = XmlElementText(keyData);
        if (key.empty()) continue;
        const TiXmlElement* textCell = keyCell->NextSiblingElement("Cell");
        if (textCell == nullptr) continue;

        std::string text = XmlElementText(FirstChild(textCell, "Data"));
        if (text.empty()) {
            // Formatted cells keep their text inside ss:Data/Font.
            const TiXmlElement* font = FirstChild(FirstChild(textCell, "ss:Data"), "Font");
            if (font != nullptr) text = XmlElementText(font);
        }
        for (char& c : text) {
            if (c == '#') c = '\n';
        }
        mDictionary[ToLowerCopy(key)] = Utf8ToWide(text);
    }
    return true;
}

std::u16string TTerminology::GetTextW(const std::string& key) const {
    if (key.empty()) return {};
    const auto it = mDictionary.find(ToLowerCopy(key));
    if (it != mDictionary.end()) return it->second;
    return WidenBytes(key);
}

std::string TTerminology::GetText(const std::string& key) const {
    const auto it = mDictionary.find(ToLowerCopy(key));
    if (it != mDictionary.end()) return WideToMultiByte(it->second);
    return key;
}

std::u16string TTerminology::WidenWithLocale(const std::string& text) const {
    // char16_t has no standard ctype facet, so the wide facet of the locale widens each
    // byte. In a multibyte locale (UTF-8) a single byte above 127 is no character of its
    // own and widens to WEOF; such a byte, like anything beyond 16 bits, becomes the code
    // unit of its own value, which is what the classic locale answers for it.
    const std::ctype<wchar_t>& facet = std::use_facet<std::ctype<wchar_t>>(mLocale);
    std::u16string result;
    result.reserve(text.size());
    for (char c : text) {
        const wchar_t wide = facet.widen(c);
        const auto value = static_cast<std::make_unsigned_t<wchar_t>>(wide);
        if (static_cast<std::wint_t>(wide) == WEOF || value > 0xFFFF) {
            result.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        } else {
            result.push_back(static_cast<char16_t>(value));
        }
    }
    return result;
}

std::string TTerminology::NarrowText(const std::u16string& text) const { return WideToMultiByte(text); }

TTerminology* GetTerminology() {
    if (gTerminology == nullptr) gTerminology = new TTerminology();
    return gTerminology;
}

void DestroyTerminology() {
    delete gTerminology;
    gTerminology = nullptr;
}

bool IsJapanese() { return GetLanguageCode() == "ja"; }

std::u16string Utf8ToWide(const std::string& text) { return Utf8ToUtf16(text); }
