// "fonts.xml": the registry filled from the list (each font reading its shipped
// descriptor), then every id looked up and measured with. The sandbox's descriptors keep
// the first glyphs of every list of the shipped ones (as many as kGlyphs): a font is made
// from each as from the shipped one, at a fraction of the parsing, which the font target
// exercises on the whole descriptors.

#include <filesystem>
#include <string>
#include <vector>

#include "data/xml.h"
#include "fuzz_support.h"
#include "gfx/fonts/font_registry.h"

namespace {

constexpr size_t kGlyphs = 32;

bool IsSeparator(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u','; }

// Quoted strings as the descriptor reader takes them: a backslash inside quotes takes the
// character after it along.
struct TQuotes {
    char16_t quote = 0;
    bool escaped = false;
    // True for a character inside quotes, the closing quote included.
    bool Inside(char16_t c) {
        if (quote == 0) return false;
        if (escaped) {
            escaped = false;
        } else if (c == u'\\') {
            escaped = true;
        } else if (c == quote) {
            quote = 0;
        }
        return true;
    }
};

// The items of the list that opens at text[at], as written, and the place of its closing
// parenthesis (the end of the text for a list left open).
size_t ListItems(const std::u16string& text, size_t at, std::vector<std::u16string>& items) {
    int32_t depth = 1;
    TQuotes quotes;
    size_t start = std::u16string::npos;
    size_t i = at + 1;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (quotes.Inside(c)) continue;
        if (depth == 1 && start == std::u16string::npos && !IsSeparator(c) && c != u')') start = i;
        if (c == u'\'' || c == u'"') {
            quotes.quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            break;
        } else if (depth == 1 && IsSeparator(c) && start != std::u16string::npos) {
            items.push_back(text.substr(start, i - start));
            start = std::u16string::npos;
        }
    }
    if (start != std::u16string::npos) items.push_back(text.substr(start, i - start));
    return i;
}

// The descriptor with every top-level list cut to its first kGlyphs items; comment lines
// and everything outside the lists as they are.
std::u16string Shortened(const std::u16string& text) {
    std::u16string out;
    TQuotes quotes;
    bool lineStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (lineStart && c == u'#') {
            const size_t end = text.find(u'\n', i);
            out += text.substr(i, end == std::u16string::npos ? std::u16string::npos : end - i);
            i = end == std::u16string::npos ? text.size() : end - 1;
            continue;
        }
        lineStart = c == u'\n' || (lineStart && (c == u' ' || c == u'\t' || c == u'\r'));
        if (quotes.Inside(c)) {
            out += c;
        } else if (c == u'\'' || c == u'"') {
            quotes.quote = c;
            out += c;
        } else if (c == u'(') {
            std::vector<std::u16string> items;
            i = ListItems(text, i, items);
            out += u'(';
            for (size_t k = 0; k < items.size() && k < kGlyphs; ++k) out += (k == 0 ? u"" : u" ") + items[k];
            out += u')';
        } else {
            out += c;
        }
    }
    return out;
}

// Every shipped descriptor in the sandbox shortened, in its own encoding (UTF-16 with its
// byte order mark, little-endian, as the shipped ones are, or bytes).
bool ShortenDescriptors() {
    for (const auto& entry : std::filesystem::directory_iterator("assets/fonts")) {
        if (entry.path().extension() != ".txt") continue;
        const std::string name = "assets/fonts/" + entry.path().filename().string();
        const std::string bytes = fuzz::ReadFile(name);
        const bool wide =
            bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE;
        std::u16string text;
        for (size_t i = wide ? 2 : 0; i + (wide ? 1 : 0) < bytes.size(); i += wide ? 2 : 1) {
            const uint32_t low = static_cast<uint8_t>(bytes[i]);
            text += static_cast<char16_t>(wide ? low | static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8 : low);
        }
        std::string shortened = wide ? std::string("\xFF\xFE") : std::string();
        for (char16_t c : Shortened(text)) {
            shortened += static_cast<char>(c & 0xFF);
            if (wide) shortened += static_cast<char>(c >> 8);
        }
        fuzz::WriteInput(name, shortened);
    }
    return true;
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool shortened = ShortenDescriptors();
    (void)shortened;
    fuzz::WriteInput("assets/fuzz/fonts.xml", data, size);
    const TiXmlElement* root = LoadXmlFile("fuzz/fonts.xml");
    TFontRegistry registry;
    registry.Load(root);
    std::vector<const TiXmlElement*> fonts;
    XmlChildElements(root, "font", fonts);
    for (const TiXmlElement* element : fonts) {
        ImageFont* font = registry.GetFont(XmlAttrString(element, "id", ""));
        if (font != nullptr) font->MeasureString(u"Lumovex 0123");
    }
    return 0;
}
