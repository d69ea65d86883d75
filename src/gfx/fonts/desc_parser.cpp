/*
 * Turns the bytes of a descriptor file into commands and runs each one as soon as its text is
 * complete. ReadFile decodes and collects the text, RunCollected hands it to RunLine, TokenizeAt
 * builds the element tree, and the subclass's RunCommand reads its arguments back through the
 * typed readers. Words keep their quotes in the tree, so that later steps can tell a quoted string
 * from the name of a define. The defines are shared by all commands, and a name has to be bound
 * before a command resolves a list that uses it.
 */
#include "gfx/fonts/desc_parser.h"

#include <cstdio>

#include "core/file_layer.h"
#include "core/log.h"
#include "data/string_utils.h"

namespace {

const std::u16string kUnterminatedSingle = u"Unterminated Single Quotes";
const std::u16string kUnterminatedDouble = u"Unterminated Double Quotes";
const std::u16string kUnterminatedList = u"Unterminated List";
const std::u16string kUnexpectedListStart = u"Unexpected List Start";
const std::u16string kUnexpectedListEnd = u"Unexpected List End";
const std::u16string kMissingCommand = u"Missing Command";
const std::u16string kNestingTooDeep = u"List Nesting Too Deep";
const std::u16string kDefinesTooLarge = u"Defines Too Large";

bool IsQuote(char16_t c) { return c == u'\'' || c == u'"'; }

// Levels of lists in the element: 0 for a word, 1 for a flat list. Every stored element
// was built under the depth cap, so this recursion is bounded.
int32_t Depth(const DataElement& element) {
    // A word ends the recursion; a list is one level more than its deepest child, so (a, (b, c))
    // gives 2 and an empty list gives 1.
    if (!element.IsList()) return 0;
    const auto& list = static_cast<const ListDataElement&>(element);
    int32_t deepest = 0;
    for (size_t i = 0; i < list.Count(); ++i) {
        const int32_t d = Depth(*list.At(i));
        if (d > deepest) deepest = d;
    }
    return deepest + 1;
}

// The whole file; false when it cannot be read.
bool ReadAllBytes(FILE* stream, std::vector<uint8_t>& bytes) {
    uint8_t chunk[4096];
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof(chunk), stream);
        bytes.insert(bytes.end(), chunk, chunk + n);
        // A short count means the end of the file or a read error, and ferror tells which.
        if (n < sizeof(chunk)) return std::ferror(stream) == 0;
    }
}

}  // namespace

// ---- ListDataElement --------------------------------------------------------------------

DataElement* ListDataElement::Clone() const {
    auto* copy = new ListDataElement();
    for (const auto& child : mChildren) copy->Append(child->Clone());
    return copy;
}

void ListDataElement::Assign(const ListDataElement& other) {
    // Without this test, assigning a list to itself would delete the children before they could be
    // copied.
    if (&other == this) return;
    mChildren.clear();
    for (const auto& child : other.mChildren) Append(child->Clone());
}

// ---- DescParserW ------------------------------------------------------------------------

DescParserW::DescParserW() = default;

DescParserW::~DescParserW() = default;

bool DescParserW::Error(const std::u16string& text) {
    mLastError = text;
    return false;
}

// Names are stored in upper case, so the look-up ignores case. The map keeps ownership: the
// pointer holds only until that define is replaced or removed.
DataElement* DescParserW::FindDefine(const std::u16string& name) const {
    auto it = mDefines.find(ToUpperW(name));
    return it != mDefines.end() ? it->second.get() : nullptr;
}

// A list counts itself as well as its content: ((1, 2), 3) is two lists and three words, 5 in all.
// The limit on defines is measured in this unit.
size_t DescParserW::CountElements(const DataElement& element) {
    if (!element.IsList()) return 1;
    const auto& list = static_cast<const ListDataElement&>(element);
    size_t count = 1;
    for (size_t i = 0; i < list.Count(); ++i) count += CountElements(*list.At(i));
    return count;
}

bool DescParserW::DefinesTooLarge() { return Error(kDefinesTooLarge); }

bool DescParserW::SetDefine(const std::u16string& name, DataElement* element) {
    // Ownership is taken before any test, so the element is freed on the failing path too.
    std::unique_ptr<DataElement> owned(element);
    std::unique_ptr<DataElement>& slot = mDefines[ToUpperW(name)];
    const size_t before = slot ? CountElements(*slot) : 0;
    const size_t added = owned ? CountElements(*owned) : 0;
    // The size after the replacement: with 10 elements held, swapping a define of 4 for one of 6
    // gives 10 - 4 + 6 = 12. The total already contains the old define, so the subtraction cannot
    // go below zero.
    if (mDefineElements - before + added > kMaxDefineElements) {
        // A new name got an empty slot from the look-up above; it must not stay behind with
        // nothing bound.
        if (!slot) mDefines.erase(ToUpperW(name));
        return DefinesTooLarge();
    }
    mDefineElements = mDefineElements - before + added;
    slot = std::move(owned);
    return true;
}

void DescParserW::RemoveDefine(const std::u16string& name) {
    auto it = mDefines.find(ToUpperW(name));
    if (it == mDefines.end()) return;
    if (it->second) mDefineElements -= CountElements(*it->second);
    mDefines.erase(it);
}

bool DescParserW::RunCollected() {
    if (mCommandText.empty()) return true;
    const bool ok = RunLine(mCommandText);
    mCommandText.clear();
    return ok;
}

bool DescParserW::ReadFile(const std::string& fileName) {
    mLastError.clear();
    TFileHandle file;
    if (!file.Open(fileName, false)) {
        LogPrintf(GetLog(), "error load font file %s", fileName.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    ReadAllBytes(file.GetStream(), bytes);
    file.Close();

    // FF FE or FE FF (the pairs whose values add up to 509) mark UTF-16.
    const bool utf16 = bytes.size() >= 2 && bytes[0] + bytes[1] == 509;
    const bool bigEndian = utf16 && bytes[0] == 0xFE;
    size_t at = utf16 ? 2 : 0;
    // The next character; false at the end of the input (a lone trailing byte of UTF-16
    // is a failed read, and the code unit FFFF ends the input as well).
    auto next = [&](char16_t& c) {
        if (!utf16) {
            if (at >= bytes.size()) return false;
            c = bytes[at++];
            return true;
        }
        if (at + 1 >= bytes.size()) return false;
        const uint8_t b0 = bytes[at];
        const uint8_t b1 = bytes[at + 1];
        at += 2;
        // The letter A is 00 41 in big-endian order and 41 00 in little-endian order; both give
        // 0x0041.
        c = bigEndian ? static_cast<char16_t>((b0 << 8) | b1) : static_cast<char16_t>((b1 << 8) | b0);
        return c != 0xFFFF;
    };

    bool ok = true;
    bool atLineStart = true;
    bool inComment = false;
    bool inSingle = false;
    bool inDouble = false;
    bool escapePending = false;
    mCommandText.clear();
    char16_t c = 0;
    while (ok && next(c)) {
        // Carriage returns vanish everywhere, so lines ending in CR LF and in LF read alike.
        if (c == 13) continue;
        if (escapePending) {
            // A backslash inside quotes: it goes in with the character after it; before a
            // quote that quote opens and closes nothing, a second backslash is taken as well.
            escapePending = false;
            // The backslash was held back until its successor was known. A successor other than a
            // quote or a backslash goes on through the tests below as usual.
            mCommandText.push_back(u'\\');
            if (IsQuote(c) || c == u'\\') {
                mCommandText.push_back(c);
                continue;
            }
        }
        if (atLineStart) {
            if (c == u' ' || c == u'\t' || c == 10) continue;
            atLineStart = false;
            // A # opens a comment only as the first non-blank character of a line or after a
            // semicolon; elsewhere it is an ordinary character.
            if (c == u'#') {
                inComment = true;
                continue;
            }
        }
        if (c == 10) {
            atLineStart = true;
            if (inComment) {
                inComment = false;
                continue;
            }
            // The line break is kept because TokenizeAt takes it as a separator between words.
            mCommandText.push_back(c);
            continue;
        }
        if (inComment) continue;
        const bool quoted = inSingle || inDouble;
        if (c == u'\\' && quoted) {
            escapePending = true;
            continue;
        }
        // A quote of one kind is plain text within the other, as in "it's". The quotes are
        // collected too, because TokenizeAt needs them.
        if (c == u'\'' && !inDouble) {
            inSingle = !inSingle;
        } else if (c == u'"' && !inSingle) {
            inDouble = !inDouble;
        } else if (c == u';' && !quoted && (mCommandFlags & 1) != 0) {
            ok = RunCollected();
            // What follows the semicolon is treated like a new line, so blanks and a comment there
            // do not reach the next command.
            atLineStart = true;
            inComment = false;
            inSingle = false;
            inDouble = false;
            continue;
        }
        mCommandText.push_back(c);
    }
    if (escapePending) mCommandText.push_back(u'\\');
    // The last command needs no semicolon; if nothing was collected after the last one, this
    // succeeds without running anything.
    if (ok) ok = RunCollected();
    mCommandText.clear();
    return ok;
}

bool DescParserW::RunLine(const std::u16string& text) {
    ListDataElement command;
    if (!Tokenize(text, command, false)) return false;
    if (command.Empty()) return true;
    // RunCommand may rely on this: there is a first element, and it is a word.
    if (command.At(0)->IsList()) return Error(kMissingCommand);
    return RunCommand(command);
}

bool DescParserW::Tokenize(const std::u16string& text, ListDataElement& list, bool inList) {
    size_t position = 0;
    return TokenizeAt(text, list, inList, position, 0);
}

bool DescParserW::Tokenize(const std::u16string& text, ListDataElement& list, bool inList, size_t& position) {
    return TokenizeAt(text, list, inList, position, 0);
}

// Works through the text one character at a time. The position is shared with the calls for inner
// lists, so when one returns, the outer loop goes on right behind its closing bracket. The word
// pointer refers to the word being built, which the list already owns; null means that the next
// character starts a new one.
bool DescParserW::TokenizeAt(const std::u16string& text, ListDataElement& list, bool inList, size_t& position,
                             int32_t depth) {
    SingleDataElementW* word = nullptr;
    bool inSingle = false;
    bool inDouble = false;
    bool escapePending = false;
    auto append = [&](char16_t c) {
        // A word is made only when its first character arrives, so separators in a row add no
        // empty elements: a,,b gives two words.
        if (word == nullptr) {
            word = new SingleDataElementW();
            list.Append(word);
        }
        word->Text().push_back(c);
    };
    while (position < text.size()) {
        const char16_t c = text[position++];
        if (escapePending) {
            escapePending = false;
            append(c);
            continue;
        }
        if (c == u'\\') {
            escapePending = true;
            continue;
        }
        // The quote switches the mode and also stays part of the word, where ResolveAt and Unquote
        // look for it.
        if (c == u'\'' && !inDouble) {
            inSingle = !inSingle;
            append(c);
            continue;
        }
        if (c == u'"' && !inSingle) {
            inDouble = !inDouble;
            append(c);
            continue;
        }
        if (inSingle || inDouble) {
            append(c);
            continue;
        }
        if (c == u')') {
            if (inList) return true;
            return Error(kUnexpectedListEnd);
        }
        if (c == u'(') {
            // A list has to be parted from the word before it: a (b) is a word and a list, a(b) is
            // an error.
            if (word != nullptr) return Error(kUnexpectedListStart);
            // With depth 0 at the top, the 64th nested list is still accepted and the 65th is
            // refused.
            if (depth + 1 > kMaxListDepth) return Error(kNestingTooDeep);
            auto* sub = new ListDataElement();
            // Appended before it is filled, so the parent frees it when the inner call fails.
            list.Append(sub);
            if (!TokenizeAt(text, *sub, true, position, depth + 1)) return false;
            continue;
        }
        if (c == u' ' || c == u'\t' || c == 10 || c == u',') {
            word = nullptr;
            continue;
        }
        append(c);
    }
    // An open quote is tested first, since it swallows the closing bracket and would otherwise be
    // reported as an open list.
    if (inSingle) return Error(kUnterminatedSingle);
    if (inDouble) return Error(kUnterminatedDouble);
    if (inList) return Error(kUnterminatedList);
    return true;
}

bool DescParserW::ReportDereference(const std::u16string& word) {
    return Error(u"Unable to Dereference \"" + word + u"\"");
}

bool DescParserW::ResolveElements(const ListDataElement& source, ListDataElement& result) {
    result.Clear();
    size_t elements = 1;
    return ResolveAt(source, result, 1, elements);
}

bool DescParserW::ResolveAt(const ListDataElement& source, ListDataElement& result, int32_t depth,
                            size_t& elements) {
    for (size_t i = 0; i < source.Count(); ++i) {
        const DataElement* child = source.At(i);
        if (++elements > kMaxDefineElements) return DefinesTooLarge();
        if (child->IsList()) {
            if (depth + 1 > kMaxListDepth) return Error(kNestingTooDeep);
            auto* sub = new ListDataElement();
            result.Append(sub);
            if (!ResolveAt(*static_cast<const ListDataElement*>(child), *sub, depth + 1, elements)) return false;
            continue;
        }
        const std::u16string& text = static_cast<const SingleDataElementW*>(child)->GetText();
        if (text.empty()) continue;
        // Tested before the defines are searched, so a quoted text stays a string even when a
        // define has that name.
        if (IsQuote(text[0])) {
            result.Append(new SingleDataElementW(Unquote(text)));
            continue;
        }
        if (IsLiteral(text)) {
            result.Append(new SingleDataElementW(text));
            continue;
        }
        const DataElement* bound = FindDefine(text);
        if (bound == nullptr) return ReportDereference(text);
        // A list define inserts its whole list here.
        if (depth + Depth(*bound) > kMaxListDepth) return Error(kNestingTooDeep);
        // The name itself was counted above, hence minus one: a define (1, 2, 3) has 4 elements
        // and adds 3.
        elements += CountElements(*bound) - 1;
        if (elements > kMaxDefineElements) return DefinesTooLarge();
        result.Append(bound->Clone());
    }
    return true;
}

// Looks at the first character only, so 12abc passes as well; whether it is a number shows when a
// typed reader parses it.
bool DescParserW::IsLiteral(const std::u16string& text) {
    if (text.empty()) return false;
    const char16_t c = text[0];
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || IsQuote(c);
}

// In a text that starts with a quote, each run of that quote loses one: a run of n leaves n - 1,
// so "a""b" becomes a"b. Quotes of the other kind stay.
std::u16string DescParserW::Unquote(const std::u16string& text) {
    if (text.empty() || !IsQuote(text[0])) return text;
    const char16_t q = text[0];
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != q) {
            out.push_back(text[i++]);
            continue;
        }
        size_t run = 0;
        while (i < text.size() && text[i] == q) {
            ++run;
            ++i;
        }
        out.append(run - 1, q);
    }
    return out;
}

std::u16string DescParserW::ToText(const DataElement& element) {
    if (!element.IsList()) return static_cast<const SingleDataElementW&>(element).GetText();
    const auto& list = static_cast<const ListDataElement&>(element);
    std::u16string out = u"(";
    for (size_t i = 0; i < list.Count(); ++i) {
        if (i != 0) out += u", ";
        out += ToText(*list.At(i));
    }
    out += u")";
    return out;
}

// A word that names no define is taken as the string itself, without an error, unlike in
// GetStringList.
bool DescParserW::GetString(const DataElement& element, std::u16string& out) {
    out.clear();
    if (element.IsList()) return false;
    const std::u16string& text = static_cast<const SingleDataElementW&>(element).GetText();
    if (const DataElement* bound = FindDefine(text)) {
        if (bound->IsList()) return false;
        out = Unquote(static_cast<const SingleDataElementW*>(bound)->GetText());
        return true;
    }
    out = Unquote(text);
    return true;
}

bool DescParserW::GetStringList(const DataElement& element, std::vector<std::u16string>& out) {
    out.clear();
    // Serves both cases below. One inner list makes the whole result invalid, so the words
    // gathered so far are thrown away.
    auto take = [&out](const ListDataElement& list) {
        for (size_t i = 0; i < list.Count(); ++i) {
            const DataElement* child = list.At(i);
            if (child->IsList()) {
                out.clear();
                return false;
            }
            out.push_back(static_cast<const SingleDataElementW*>(child)->GetText());
        }
        return true;
    };
    if (element.IsList()) {
        ListDataElement resolved;
        if (!ResolveElements(static_cast<const ListDataElement&>(element), resolved)) return false;
        return take(resolved);
    }
    const std::u16string& word = static_cast<const SingleDataElementW&>(element).GetText();
    const DataElement* bound = FindDefine(word);
    if (bound == nullptr) return ReportDereference(word);
    if (!bound->IsList()) return false;
    return take(*static_cast<const ListDataElement*>(bound));
}

bool DescParserW::GetList(const DataElement& element, ListDataElement& out) {
    if (element.IsList()) return ResolveElements(static_cast<const ListDataElement&>(element), out);
    const DataElement* bound = FindDefine(static_cast<const SingleDataElementW&>(element).GetText());
    if (bound == nullptr || !bound->IsList()) return false;
    out.Assign(*static_cast<const ListDataElement*>(bound));
    return true;
}

// After a false answer the output may still hold the values before the bad one, so callers must
// test the answer first.
bool DescParserW::GetIntList(const DataElement& element, std::vector<int32_t>& out) {
    out.clear();
    std::vector<std::u16string> texts;
    if (!GetStringList(element, texts)) return false;
    for (const std::u16string& text : texts) {
        int32_t value = 0;
        if (!ParseIntW(text, value)) return false;
        out.push_back(value);
    }
    return true;
}

bool DescParserW::GetFloatList(const DataElement& element, std::vector<float>& out) {
    out.clear();
    std::vector<std::u16string> texts;
    if (!GetStringList(element, texts)) return false;
    for (const std::u16string& text : texts) {
        float value = 0.0f;
        if (!ParseFloatW(text, value)) return false;
        out.push_back(value);
    }
    return true;
}
