/*
 * Reads XML files into TinyXML documents and turns attribute text into strings, numbers, colours
 * and lists. A load passes through LoadXmlDocument, which reads the bytes, evens out line ends,
 * checks the nesting depth and only then parses; the LoadXmlRoot forms and LoadXmlFile add a place
 * that keeps the document. Returned elements belong to that document and die with it. Attribute
 * readers fetch the text, answer the default when there is none, evaluate it as a number or
 * one-operator expression, then bound the result. LoadXmlFile shares one current document in
 * gGlobalContext, so each call ends the life of the elements from the call before.
 */
#include "data/xml.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/file_layer.h"
#include "core/global_context.h"
#include "core/log.h"
#include "data/string_utils.h"

namespace {

// Zero bytes after the text: more than the longest UTF-8 sequence.
constexpr size_t kParsePadding = 4;

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The attribute's text, or the empty text when it is missing.
std::string AttributeText(const TiXmlElement* element, const std::string& name) {
    if (element == nullptr) return {};
    const char* value = element->Attribute(name.c_str());
    return value != nullptr ? std::string(value) : std::string();
}

// The text under the name, or under the alternative when the first is missing or empty.
std::string ChooseText(const TiXmlElement* element, const std::string& name,
                       const std::string& alternative) {
    std::string text = AttributeText(element, name);
    if (text.empty() && !alternative.empty()) text = AttributeText(element, alternative);
    return text;
}

// One decimal integer the way scanf's "%d" reads it: white space, a sign, at least one
// digit; kept within the range of coordinates.
bool ScanInt(const char*& p, int32_t& out) {
    const char* q = p;
    while (IsCSpace(*q)) ++q;
    // No white space may follow the sign: "-5" is read, "- 5" fails.
    if (*q == '+' || *q == '-') ++q;
    if (*q < '0' || *q > '9') return false;
    while (*q >= '0' && *q <= '9') ++q;
    // Reads again from p, not q, because ParseLeadingInt skips the same white space and needs to
    // see the sign; q only measures how far to advance.
    out = BoundXmlInt(ParseLeadingInt(p));
    p = q;
    return true;
}

// Literal separator text; a blank in it matches any run of white space, as in scanf.
bool ScanSeparator(const char*& p, const std::string& separator) {
    // Works on a copy so that p stays where it was when the separator does not match.
    const char* q = p;
    for (char c : separator) {
        if (IsCSpace(c)) {
            while (IsCSpace(*q)) ++q;
            continue;
        }
        if (*q != c) return false;
        ++q;
    }
    p = q;
    return true;
}

// Whether the elements nest deeper than the bound, with tags told apart the way TinyXML's
// parser tells them (comments, CDATA, declarations and other "<!" or "<?" markup nest
// nothing; a start tag ends at the first '>' outside a quoted value, "/>" ends an empty
// one); text after a NUL byte is not parsed at all.
bool NestsDeeperThan(std::string_view text, int32_t bound) {
    // The view ends at the first NUL, so the padding added by LoadXmlDocument is not scanned.
    text = text.substr(0, text.find('\0'));
    // Gives the position just after the end mark, or the text's size when the mark is missing,
    // which ends the main loop.
    const auto skipPast = [&text](size_t from, std::string_view end) {
        const size_t at = text.find(end, from);
        return at == std::string_view::npos ? text.size() : at + end.size();
    };
    int32_t depth = 0;
    size_t i = text.find('<');
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        const unsigned char next = rest.size() > 1 ? static_cast<unsigned char>(rest[1]) : 0;
        if (rest.starts_with("<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (next == '/') {
            // A stray end tag must not push the depth below zero, or later start tags would be
            // counted too low.
            if (depth > 0) --depth;
            i = skipPast(i + 2, ">");
        } else if (next == '_' || next >= 127 || std::isalpha(next) != 0) {
            char quote = 0;
            bool empty = false;
            // Runs to the closing '>' while skipping quoted values, so in <a b="x>y"> the first
            // '>' does not end the tag. A tag that never closes leaves i at the end of the text
            // and still counts as a level.
            for (++i; i < text.size(); ++i) {
                const char c = text[i];
                if (quote != 0) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    empty = text[i - 1] == '/';
                    ++i;
                    break;
                }
            }
            // Only a tag that stays open raises the depth. With a bound of 2, <a><b><c> stops at c
            // with depth 3, while <a><b><c/> passes.
            if (!empty && ++depth > bound) return true;
        } else {
            i = skipPast(i + 1, ">");
        }
        i = text.find('<', i);
    }
    return false;
}

// Records an error that has no position in the text, for failures met before the parser runs.
void SetLoadError(TiXmlDocument& document, int id) {
    document.SetError(id, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
}

// The value of a one-operator expression, before any bound.
template <typename Value>
auto EvalExpr(const std::string& text, Value value) {
    // The last '+' is tried before any '-', so "10+-3" splits into 10 and -3 and gives 7. A
    // leading '+' is harmless: "+5" becomes 0 + 5, as an empty part reads as 0.
    const size_t plus = text.rfind('+');
    if (plus != std::string::npos) return value(text.substr(0, plus)) + value(text.substr(plus + 1));
    const size_t minus = text.rfind('-');
    // A '-' at position 0 is a sign, not an operator: "-5" is read whole, while "3-5" splits and
    // gives -2.
    if (minus != std::string::npos && minus > 0) {
        return value(text.substr(0, minus)) - value(text.substr(minus + 1));
    }
    return value(text);
}

// Each part saturates at 32 bits and the sum is taken in 64, so 2147483647+1 gives 2147483648 and
// is left for the caller to bound.
int64_t EvalWideIntExpr(const std::string& text) {
    return EvalExpr(text, [](const std::string& part) { return int64_t{ParseLeadingInt(part.c_str())}; });
}

double EvalDoubleExpr(const std::string& text) {
    return EvalExpr(text, [](const std::string& part) { return ParseLeadingDouble(part.c_str()); });
}

// Reads "x,y;x,y" lists and appends to what the list already holds. Items with fewer than two
// parts are dropped and extra parts ignored: "1,2;3;4,5,6" adds (1,2) and (4,5), so positions in
// the list need not match those in the text.
template <typename T, typename Eval>
void ReadPairList(const TiXmlElement* element, const std::string& name, std::vector<T>& list,
                  Eval eval) {
    std::vector<std::string> items;
    SplitString(AttributeText(element, name), ';', items);
    std::vector<std::string> parts;
    for (const std::string& item : items) {
        if (SplitString(item, ',', parts) < 2) continue;
        T value;
        value.x = eval(parts[0]);
        value.y = eval(parts[1]);
        list.push_back(value);
    }
}

}  // namespace

bool LoadXmlDocument(TiXmlDocument& document, const std::string& name) {
    document.Clear();
    // Clear removes the nodes but not the error state; without this call a reused document would
    // still report its former failure.
    document.ClearError();
    document.SetValue(name);

    TFileHandle file(name, "rb");
    if (!file.IsOpen()) {
        SetLoadError(document, TiXmlBase::TIXML_ERROR_OPENING_FILE);
        return false;
    }
    FILE* stream = file.GetStream();
    // Stays -1 when the seek fails, so one test below catches a failed seek and a failed ftell
    // alike.
    long length = -1;
    if (std::fseek(stream, 0, SEEK_END) == 0) length = std::ftell(stream);
    if (length < 0 || std::fseek(stream, 0, SEEK_SET) != 0) {
        SetLoadError(document, TiXmlBase::TIXML_ERROR_OPENING_FILE);
        return false;
    }
    if (length == 0) {
        SetLoadError(document, TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
        return false;
    }

    std::string raw(static_cast<size_t>(length), '\0');
    if (file.Read(raw.data(), raw.size()) != 1) {
        SetLoadError(document, TiXmlBase::TIXML_ERROR_OPENING_FILE);
        return false;
    }
    file.Close();

    // Line ends of every platform read alike: CR LF and a lone CR both become LF.
    // The text between line ends goes over in one piece.
    std::string text;
    // The converted text is never longer than the raw one, so this single allocation also covers
    // the padding.
    text.reserve(raw.size() + kParsePadding);
    for (size_t from = 0; from < raw.size();) {
        // With no CR left, find gives npos and min turns it into the end of the text, which makes
        // the last piece run to the end. "a\r\nb\rc" becomes "a\nb\nc".
        const size_t cr = std::min(raw.find('\r', from), raw.size());
        text.append(raw, from, cr - from);
        if (cr == raw.size()) break;
        text.push_back('\n');
        from = cr + 1;
        if (from < raw.size() && raw[from] == '\n') ++from;
    }

    // TinyXML steps over a whole UTF-8 sequence at once, also when the text ends inside it:
    // a file ending in a lead byte would send it past the terminator into whatever memory
    // follows. A few more zero bytes stop it there, whatever the sequence's length.
    text.append(kParsePadding, '\0');
    // TinyXML's parser recurses once per level of nesting: a deep enough file would run it
    // off the stack.
    if (NestsDeeperThan(text, kMaxXmlDepth)) {
        LogPrintf(GetLog(), "XML file %s nests its elements deeper than %d levels: not read", name.c_str(),
                  kMaxXmlDepth);
        SetLoadError(document, TiXmlBase::TIXML_ERROR_PARSING_ELEMENT);
        return false;
    }
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

// On success the slot owns the document and the caller must delete it in the end. The slot's
// former pointer is overwritten without being freed, so free it first. On failure the slot is
// null; a null root with a filled slot means the file parsed but holds no element.
TiXmlElement* LoadXmlRoot(const std::string& name, TiXmlDocument*& slot) {
    slot = new TiXmlDocument();
    if (LoadXmlDocument(*slot, name)) return slot->FirstChildElement();
    LogPrintf(GetLog(), "File not found %s error=%s line = %d", name.c_str(), slot->ErrorDesc(),
              slot->ErrorRow());
    LogPrintf(GetLog(), "File not found %s ", name.c_str());
    // The error text and row are logged before this point because they are read from the document.
    delete slot;
    slot = nullptr;
    return nullptr;
}

TiXmlElement* LoadXmlRoot(const std::string& name, std::unique_ptr<TiXmlDocument>& slot) {
    TiXmlDocument* document = nullptr;
    TiXmlElement* root = LoadXmlRoot(name, document);
    // The former document lives until the new load is over, then goes in either case: after a
    // failure the slot is empty rather than keeping the old one.
    slot.reset(document);
    return root;
}

TiXmlElement* LoadXmlFile(const std::string& name) {
    delete gGlobalContext.currentDocument;
    // Cleared before loading so that the global never holds a pointer to the deleted document.
    gGlobalContext.currentDocument = nullptr;
    return LoadXmlRoot(name, gGlobalContext.currentDocument);
}

std::string XmlAttrString(const TiXmlElement* element, const std::string& name,
                          const std::string& def) {
    if (element == nullptr) return def;
    const char* value = element->Attribute(name.c_str());
    // An attribute that is present but empty gives the empty text, not the default; the number
    // readers below treat both cases as missing.
    return value != nullptr ? std::string(value) : def;
}

void XmlAttrStringRef(const TiXmlElement* element, const std::string& name,
                      const std::string& def, std::string& out) {
    out = XmlAttrString(element, name, def);
}

bool XmlAttrBool(const TiXmlElement* element, const std::string& name, bool def,
                 const std::string& alternative) {
    const std::string text = ChooseText(element, name, alternative);
    if (text.empty()) return def;
    // Any other non-empty text, such as "TRUE" or "yes", is false whatever the default.
    return text == "1" || text == "true";
}

int32_t BoundXmlInt(int64_t value, const TXmlRange& range) {
    // Both ends are whole numbers within 32 bits.
    return static_cast<int32_t>(std::clamp(value, static_cast<int64_t>(range.min), static_cast<int64_t>(range.max)));
}

float BoundXmlFloat(double value, float def, const TXmlRange& range) {
    // Tested before the clamp because a NaN compares false with both ends and would pass through
    // it.
    if (!std::isfinite(value)) return def;
    return static_cast<float>(std::clamp(value, range.min, range.max));
}

int32_t XmlAttrInt(const TiXmlElement* element, const std::string& name, int32_t def,
                   const std::string& alternative) {
    return XmlAttrInt(element, name, def, kXmlCoordinates, alternative);
}

int32_t XmlAttrInt(const TiXmlElement* element, const std::string& name, int32_t def,
                   const TXmlRange& range, const std::string& alternative) {
    const std::string text = ChooseText(element, name, alternative);
    if (text.empty()) return def;
    // Only the evaluated value is bounded; the default above is returned as given. Text without a
    // number counts as 0, not as the default, and is then moved into the range.
    return BoundXmlInt(EvalWideIntExpr(text), range);
}

uint32_t XmlAttrUnsigned(const TiXmlElement* element, const std::string& name, uint32_t def,
                         const std::string& alternative) {
    // The default survives the trip through the signed type unchanged, even above 2147483647; a
    // negative result wraps to a large unsigned value.
    return static_cast<uint32_t>(XmlAttrInt(element, name, static_cast<int32_t>(def), alternative));
}

float XmlAttrFloat(const TiXmlElement* element, const std::string& name, float def,
                   const std::string& alternative) {
    return XmlAttrFloat(element, name, def, kXmlCoordinates, alternative);
}

float XmlAttrFloat(const TiXmlElement* element, const std::string& name, float def,
                   const TXmlRange& range, const std::string& alternative) {
    const std::string text = ChooseText(element, name, alternative);
    if (text.empty()) return def;
    return BoundXmlFloat(EvalDoubleExpr(text), def, range);
}

int32_t XmlAttrIntOrFraction(const TiXmlElement* element, const std::string& name, int32_t total,
                             int32_t def, const std::string& alternative) {
    const float f = XmlAttrFloat(element, name, static_cast<float>(def), alternative);
    double whole = 0.0;
    const double fraction = std::modf(static_cast<double>(f), &whole);
    // A value with a fractional part is a share of the total: "0.25" of 800 gives 200. Halves
    // round away from zero, so "0.5" of 5 gives 3.
    if (fraction != 0.0) return BoundXmlInt(static_cast<int64_t>(std::round(static_cast<double>(total) * fraction)));
    // Whole values are read again as integers, since a float cannot hold every integer above
    // 16777216. "1.0" therefore means 1, not the full total.
    return XmlAttrInt(element, name, def, alternative);
}

TColor4f XmlAttrColor(const TiXmlElement* element, const std::string& name, const TColor4f& def) {
    const std::string text = XmlAttrString(element, name, std::string());
    if (text.empty()) return def;
    int32_t parts[4] = {0, 0, 0, 0};
    TColor4f color;
    if (XmlAttrInt4(parts, ".", element, name)) {
        // Taken as unsigned, so a negative part is a large one; bounded as every number is.
        const auto component = [](int32_t part) {
            return static_cast<float>(std::min<uint32_t>(static_cast<uint32_t>(part), kMaxCoordinate) / 255.0);
        };
        color.r = component(parts[0]);
        color.g = component(parts[1]);
        color.b = component(parts[2]);
        color.a = component(parts[3]);
        return color;
    }
    uint32_t value = 0;
    if (!ParseLeadingHex(text.c_str(), value)) return def;
    color.r = static_cast<float>(((value >> 16) & 0xFF) / 255.0);
    color.g = static_cast<float>(((value >> 8) & 0xFF) / 255.0);
    color.b = static_cast<float>((value & 0xFF) / 255.0);
    const uint32_t alpha = (value >> 24) & 0xFF;
    // Six-digit RRGGBB values carry no alpha byte and mean opaque.
    color.a = alpha == 0 ? 1.0f : static_cast<float>(alpha / 255.0);
    return color;
}

bool XmlAttrInt4(int32_t (&out)[4], const std::string& separator, const TiXmlElement* element,
                 const std::string& name) {
    const std::string text = XmlAttrString(element, name, std::string());
    if (text.empty()) return false;
    // On failure the leading elements of out may already be overwritten, so use them only after
    // true.
    return ScanXmlInts(text, separator, out, 4);
}

bool ScanXmlInts(const std::string& text, const std::string& separator, int32_t* out, size_t count) {
    const char* p = text.c_str();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && !ScanSeparator(p, separator)) return false;
        // White space is skipped before a number but not after it: with the separator ",", "1, 2"
        // is read and "1 ,2" fails. Text after the last number is ignored.
        if (!ScanInt(p, out[i])) return false;
    }
    return true;
}

int32_t XmlAttrSplit(const TiXmlElement* element, const std::string& name, char delimiter,
                     std::vector<std::string>& list) {
    // Unlike the pair and float lists, this one is emptied first; a missing attribute leaves it
    // empty and answers 0.
    return SplitString(AttributeText(element, name), delimiter, list);
}

void XmlPointList(const TiXmlElement* element, const std::string& name, std::vector<TPoint>& list) {
    // Each coordinate may be an expression: "10+5,20" gives the point (15,20).
    ReadPairList(element, name, list, [](const std::string& s) { return BoundXmlInt(EvalWideIntExpr(s)); });
}

void XmlFloatPairList(const TiXmlElement* element, const std::string& name,
                      std::vector<TFloatPair>& list) {
    ReadPairList(element, name, list, [](const std::string& s) { return BoundXmlFloat(EvalDoubleExpr(s), 0.0f); });
}

void XmlFloatList(const TiXmlElement* element, const std::string& name, std::vector<float>& list,
                  char delimiter) {
    std::vector<std::string> items;
    SplitString(AttributeText(element, name), delimiter, items);
    // Items are plain numbers here, not expressions. One that does not start with a number adds 0,
    // while blank items are dropped by the split, so "1;;2" adds two values with ';' as delimiter.
    for (const std::string& item : items) list.push_back(BoundXmlFloat(ParseLeadingDouble(item.c_str()), 0.0f));
}

void XmlChildElements(const TiXmlElement* element, const std::string& childName,
                      std::vector<const TiXmlElement*>& list) {
    if (element == nullptr) return;
    // Walks direct children only, in document order, and appends them; the pointers stay owned by
    // the document.
    for (const TiXmlElement* child = element->FirstChildElement(childName.c_str()); child != nullptr;
         child = child->NextSiblingElement(childName.c_str())) {
        list.push_back(child);
    }
}

void XmlChildElements(TiXmlElement* element, const std::string& childName,
                      std::vector<TiXmlElement*>& list) {
    if (element == nullptr) return;
    for (TiXmlElement* child = element->FirstChildElement(childName.c_str()); child != nullptr;
         child = child->NextSiblingElement(childName.c_str())) {
        list.push_back(child);
    }
}

std::string XmlElementText(const TiXmlElement* element) {
    if (element == nullptr) return {};
    const TiXmlNode* first = element->FirstChild();
    if (first == nullptr) return {};
    // Only the first child counts: when a comment or an element comes before the text, the answer
    // is empty.
    const TiXmlText* text = first->ToText();
    return text != nullptr ? std::string(text->Value()) : std::string();
}

int32_t EvalIntExpr(const std::string& text) { return ClampToInt32(EvalWideIntExpr(text)); }

// No bound or finiteness check is applied here, unlike in XmlAttrFloat.
float EvalFloatExpr(const std::string& text) { return static_cast<float>(EvalDoubleExpr(text)); }
