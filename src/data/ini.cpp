/*
 * Splits INI text into sections of key and value texts in one pass, and converts a value each time
 * it is asked for. Load reads a file and hands it to Parse, which works on a private copy and
 * overwrites delimiters with zero bytes so that the pieces can be taken as C strings. Later text
 * wins: a key repeated within a section replaces the earlier value, also across several loads
 * without the clear flag.
 */
#include "data/ini.h"

#include <cstdio>
#include <vector>

#include "core/file_layer.h"
#include "data/string_utils.h"

namespace {

// Blanks are the character ' ' only; tabs belong to the text.
std::string TrimBlanks(const char* text) {
    // A text of blanks alone gives an empty string: the first scan reaches the end, and the last
    // one stops at first.
    const char* first = text;
    while (*first == ' ') ++first;
    const char* last = first;
    while (*last != '\0') ++last;
    while (last > first && last[-1] == ' ') --last;
    return std::string(first, last);
}

}  // namespace

void IniSection_t::GetString(const std::string& key, const std::string& def, std::string& out) const {
    const Iterator it = mValues.find(key);
    out = it != mValues.end() ? it->second : def;
}

int32_t IniSection_t::GetInt(const std::string& key, int32_t def) const {
    const Iterator it = mValues.find(key);
    return it != mValues.end() ? ParseLeadingInt(it->second.c_str()) : def;
}

float IniSection_t::GetFloat(const std::string& key, float def) const {
    const Iterator it = mValues.find(key);
    // The default stands for a missing key only; a value that is present but not a number gives 0.
    // GetHex differs and falls back to the default there too.
    return it != mValues.end() ? static_cast<float>(ParseLeadingDouble(it->second.c_str())) : def;
}

int32_t IniSection_t::GetHex(const std::string& key, int32_t def) const {
    const Iterator it = mValues.find(key);
    if (it == mValues.end()) return def;
    uint32_t value = 0;
    if (!ParseLeadingHex(it->second.c_str(), value)) return def;
    // The bit pattern is kept, so FFFFFFFF comes out as -1.
    return static_cast<int32_t>(value);
}

bool IniFile_t::Load(const std::string& name, bool clear) {
    TFileHandle file;
    if (!file.Open(name, false)) return false;
    const int32_t size = file.GetSize();
    // An empty file counts as opened but leaves the sections alone, even with the clear flag.
    if (size <= 0) return true;
    std::vector<char> bytes(static_cast<size_t>(size));
    // A short read keeps what arrived; the rest of the buffer stays zero, which ends the text.
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file.GetStream());
    file.Close();
    Parse(bytes.data(), got, clear);
    return true;
}

void IniFile_t::Parse(const char* buffer, size_t length, bool clear) {
    if (length == 0 || buffer == nullptr) return;

    // The copy stops at the first zero byte; a final CR LF after the text makes sure the
    // last line ends like every other.
    std::vector<char> work(length + 3, '\0');
    for (size_t i = 0; i < length && buffer[i] != '\0'; ++i) work[i] = buffer[i];
    work[length] = '\0';
    work[length + 1] = '\r';
    work[length + 2] = '\n';

    if (clear) mSections.clear();

    size_t lineStart = 0;
    size_t keyStart = 0;
    bool atLineStart = true;
    bool sectionLine = false;
    bool commentLine = false;
    bool haveKey = false;
    IniSection_t* current = nullptr;

    // The last index visited is length + 1, the added CR, so looking one character ahead stays
    // inside the buffer.
    for (size_t i = 0; i <= length + 1; ++i) {
        const char c = work[i];
        if (atLineStart) {
            atLineStart = false;
            // Only the very first character of a line decides its kind; with a blank before it,
            // ";" or "[" is ordinary text.
            if (c == ';') {
                commentLine = true;
            } else if (c == '[') {
                sectionLine = true;
                lineStart = i + 1;
                continue;
            }
        }
        if (sectionLine) {
            // The zero ends the name, so whatever follows the first "]" is ignored.
            if (c == ']') work[i] = '\0';
        } else if (!commentLine && !haveKey && c == '=') {
            // Only the first "=" splits: "a=b=c" gives the key "a" and the value "b=c". From here
            // lineStart marks the value and keyStart the key.
            work[i] = '\0';
            keyStart = lineStart;
            lineStart = i + 1;
            haveKey = true;
        }
        if (c != '\r' || work[i + 1] != '\n') continue;

        work[i] = '\0';
        const char* text = &work[lineStart];
        if (sectionLine) {
            // A repeated header continues the same section.
            current = &mSections[std::string(text)];
        } else if (commentLine || current == nullptr) {
            // Comments and lines before the first section are not kept.
        } else if (haveKey) {
            // The key loses its outer blanks but the value keeps them: "k = 5" stores " 5" under
            // "k".
            current->SetString(TrimBlanks(&work[keyStart]), std::string(text));
        } else {
            // A key without "=" is stored with an empty value, so HasKey finds it. Empty lines,
            // including the one the added CR LF can create, are dropped.
            const std::string key = TrimBlanks(text);
            if (!key.empty()) current->SetString(key, std::string());
        }
        ++i;  // the LF
        lineStart = i + 1;
        atLineStart = true;
        sectionLine = false;
        commentLine = false;
        haveKey = false;
    }
}

bool IniSectionIteratorEquals(const IniFile_t::SectionIterator& a, const IniFile_t::SectionIterator& b) {
    return a == b;
}

// The reference points into the map: adding sections leaves it valid, a Parse that clears does
// not. The end position must not be passed.
IniSection_t& IniSectionIteratorValue(const IniFile_t::SectionIterator& it) { return it->second; }
