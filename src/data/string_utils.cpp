/*
 * Converts, formats, splits and parses text, and takes paths apart and joins them. The functions
 * keep no state between calls except one locale object, and can be called in any order. Number
 * parsing comes in two kinds: the functions ending in W require the entire text to be a number and
 * report failure, while the ParseLeading ones skip leading white space and stop at the first
 * character that does not fit. Case changes and number parsing do not follow the process locale.
 */
#include "data/string_utils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "platform/utf.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Unlike isspace this ignores the locale and accepts negative char values.
bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The zero byte gives -1 like other non-digits, which ends the scan in ParseLeadingHex at the end
// of the text.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The "C" locale, made once, for the floating conversion: strtod alone would follow
// whatever LC_NUMERIC the process runs with.
locale_t ClassicLocale() {
    // Kept until the process ends. It is null if creation failed, which ParseLeadingDouble tests
    // for.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

constexpr size_t kFixedFormatSize = 160;
constexpr size_t kLargestFormatStep = 1000000;

}  // namespace

std::string WideToUtf8(const std::u16string& text) { return Utf16ToUtf8(text); }

std::string WideToMultiByte(const std::u16string& text) {
    std::string result;
    result.reserve(text.size());
    for (char16_t unit : text) {
        if (unit == 0) break;
        // One unit above 255 empties the entire result instead of leaving a gap in it.
        if (unit > 255) return {};
        result.push_back(static_cast<char>(static_cast<unsigned char>(unit)));
    }
    return result;
}

std::u16string WidenBytes(const std::string& text) {
    std::u16string result;
    result.reserve(text.size());
    // Going through unsigned char keeps byte 0xE9 as 0x00E9; a signed char would widen to 0xFFE9.
    for (char c : text) result.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return result;
}

std::string PathDirectory(const std::string& path, bool withSeparator) {
    const size_t pos = path.find_last_of("/\\");
    if (pos == std::string::npos) return {};
    // "a/b.txt" gives "a/" or "a"; "/b.txt" gives "/" or an empty text.
    return path.substr(0, withSeparator ? pos + 1 : pos);
}

std::string PathFileName(const std::string& path, bool withoutExtension) {
    // The folder is removed before the dot is searched, so "v1.2/readme" keeps its name whole.
    // Only the last extension goes: "a.tar.gz" becomes "a.tar".
    const size_t sep = path.find_last_of("/\\");
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    if (withoutExtension) {
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.erase(dot);
    }
    return name;
}

// Applies the leading "." and ".." parts of path to base. For "../img/a.png" on "data/ui", the
// folder "data/ui/" shrinks to "data/", takes "img/", and the result is "data/img/a.png".
std::string PathCombine(const std::string& path, const std::string& base) {
    // A path with its own drive is absolute, so base plays no part and the separators stay as they
    // are.
    if (path.size() >= 2 && path[1] == ':') return path;

    // A single backslash in either input turns the separators of the whole result into
    // backslashes.
    const bool backslash =
        path.find('\\') != std::string::npos || base.find('\\') != std::string::npos;
    const char s = backslash ? '\\' : '/';

    std::string drive;
    std::string folder = base;
    if (folder.size() >= 2 && folder[1] == ':') {
        drive = folder.substr(0, 2);
        folder.erase(0, 2);
    }
    if (!folder.empty() && !IsSeparator(folder.back())) folder.push_back(s);

    std::string rest = path;
    // Stops once the folder is used up, which leaves further parts in rest: "../../x" on "a" gives
    // "../x".
    while (!folder.empty()) {
        const size_t pos = rest.find_first_of("/\\");
        if (pos == std::string::npos) break;
        const std::string part = rest.substr(0, pos);
        rest.erase(0, pos + 1);

        if (part == "..") {
            // The folder always ends with its separator here.
            const size_t end = folder.size() - 1;
            const size_t before = end == 0 ? std::string::npos : folder.find_last_of("/\\", end - 1);
            const size_t start = before == std::string::npos ? 0 : before + 1;
            // A folder that already ends in ".." cannot be shortened by erasing that part, so
            // another is added: "../x" on ".." gives "../../x".
            if (folder.compare(start, end - start, "..") == 0) {
                folder += "..";
                folder.push_back(s);
            } else {
                folder.erase(start);
            }
            continue;
        }
        // An empty part means a separator stood first, so the path is rooted and the base folder
        // is dropped, though its drive stays: "/x" on "c:\data" gives "c:\x".
        if (part.empty()) {
            folder.assign(1, s);
            break;
        }
        if (part == ".") continue;
        // The first ordinary part ends the loop, so a later ".." stays as written: "a/../b" on "d"
        // gives "d/a/../b".
        folder += part;
        folder.push_back(s);
        break;
    }

    std::string result = drive + folder + rest;
    const char other = s == '/' ? '\\' : '/';
    for (char& c : result) {
        if (c == other) c = s;
    }
    return result;
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = FormatStringV(format, args);
    va_end(args);
    return result;
}

std::string FormatStringV(const char* format, va_list args) {
    if (format == nullptr) return {};
    char fixed[kFixedFormatSize + 1];
    va_list attempt;
    va_copy(attempt, args);
    const int needed = std::vsnprintf(fixed, sizeof fixed, format, attempt);
    va_end(attempt);
    if (needed < 0) return {};
    // vsnprintf answers the length it needed without the closing zero, so exactly 160 characters
    // still fit the 161-byte array.
    if (static_cast<size_t>(needed) <= kFixedFormatSize) return std::string(fixed, static_cast<size_t>(needed));

    std::string heap;
    // Doubles from 320 until the text fits: 500 characters fail at 320 and succeed at 640.
    for (size_t size = kFixedFormatSize * 2;; size *= 2) {
        heap.assign(size + 1, '\0');
        // Every try needs its own copy: a va_list cannot be walked twice.
        va_copy(attempt, args);
        const int n = std::vsnprintf(heap.data(), heap.size(), format, attempt);
        va_end(attempt);
        if (n < 0) return {};
        if (static_cast<size_t>(n) <= size) {
            heap.resize(static_cast<size_t>(n));
            return heap;
        }
        // The sizes reach 655360 and then 1310720, the first at or above the limit; a longer text
        // is cut there.
        if (size >= kLargestFormatStep) {
            heap.resize(size);
            return heap;
        }
    }
}

std::string ToLowerCopy(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        // Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through
        // untouched.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::u16string ToUpperW(const std::u16string& text) {
    std::u16string result = text;
    for (char16_t& c : result) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return result;
}

bool StringsEqual(const std::string& a, const std::string& b) {
    // Compares up to the first zero byte, so text after an embedded zero does not count.
    return std::strcmp(a.c_str(), b.c_str()) == 0;
}

// Works in place: trailing blanks become zero bytes, and the answer points into the same text. The
// text must be writable, and its owner must keep the original pointer for freeing.
char* TrimSpaces(char* text) {
    if (text == nullptr || *text == '\0') return text;
    char* start = text;
    while (*start == ' ') ++start;
    char* end = start + std::strlen(start);
    while (end > start && end[-1] == ' ') *--end = '\0';
    return start;
}

int32_t SplitString(const char* text, char delimiter, std::vector<std::string>& list) {
    // The list is emptied before the text is read, so the text must not belong to one of its
    // strings.
    list.clear();
    if (text == nullptr || *text == '\0') return 0;
    const char* part = text;
    for (;;) {
        const char* stop = part;
        while (*stop != '\0' && *stop != delimiter) ++stop;
        const char* first = part;
        const char* last = stop;
        while (first < last && *first == ' ') ++first;
        while (last > first && last[-1] == ' ') --last;
        // Empty parts are left out, so an index in the list is not a field number: "a,, b" gives
        // "a" and "b".
        if (last > first) list.emplace_back(first, last);
        if (*stop == '\0') break;
        part = stop + 1;
    }
    return static_cast<int32_t>(list.size());
}

int32_t SplitString(const std::string& text, char delimiter, std::vector<std::string>& list) {
    return SplitString(text.c_str(), delimiter, list);
}

bool ParseIntW(const std::u16string& text, int32_t& out) {
    out = 0;
    if (text.empty()) return false;
    size_t i = 0;
    const bool negative = text[0] == u'-';
    if (negative) i = 1;
    // Unsigned arithmetic: a long run of digits wraps instead of overflowing.
    uint32_t value = 0;
    uint32_t base = 10;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        int digit = -1;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (base == 16 && c < 0x80) {
            // The test for c below 0x80 keeps the cast honest: 0x0141 would otherwise shrink to
            // 0x41 and pass as the digit A.
            digit = HexDigitValue(static_cast<char>(c));
        }
        if (digit >= 0) {
            // Values beyond 32 bits wrap: "4294967295" comes out as -1.
            value = value * base + static_cast<uint32_t>(digit);
            continue;
        }
        // The x counts only at index 1 with nothing but zero before it. "0x1F" switches to base 16
        // there, then 1 and F give 31; "00x1" fails.
        if ((c == u'x' || c == u'X') && i == 1 && value == 0) {
            base = 16;
            continue;
        }
        out = 0;
        return false;
    }
    // Unsigned negation also handles 2147483648, which becomes INT32_MIN without signed overflow.
    if (negative) value = 0u - value;
    out = static_cast<int32_t>(value);
    return true;
}

bool ParseFloatW(const std::u16string& text, float& out) {
    out = 0.0f;
    if (text.empty()) return false;
    size_t i = 0;
    const bool negative = text[0] == u'-';
    if (negative) i = 1;
    float value = 0.0f;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'.') {
            ++i;
            break;
        }
        if (c < u'0' || c > u'9') {
            out = 0.0f;
            return false;
        }
        value = value * 10.0f + static_cast<float>(c - u'0');
    }
    // Each fraction digit counts a tenth of the one before: "2.5" is 2 + 5 * 0.1. A second point
    // or an exponent is not a digit, so the text fails.
    float weight = 0.1f;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9') {
            out = 0.0f;
            return false;
        }
        value += static_cast<float>(c - u'0') * weight;
        weight /= 10.0f;
    }
    out = negative ? -value : value;
    return true;
}

int32_t ParseLeadingInt(const char* text) {
    if (text == nullptr) return 0;
    while (IsCSpace(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Once past 2^32 further digits are read but not added. The 64-bit value cannot overflow
        // and still lies outside the 32-bit range, so the clamps below saturate it: "99999999999"
        // gives INT32_MAX.
        if (value <= INT64_C(0x100000000)) value = value * 10 + (*text - '0');
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

double ParseLeadingDouble(const char* text) {
    if (text == nullptr) return 0.0;
    const locale_t locale = ClassicLocale();
    if (locale == static_cast<locale_t>(0)) return 0.0;
    return strtod_l(text, nullptr, locale);
}

bool ParseLeadingHex(const char* text, uint32_t& out) {
    out = 0;
    if (text == nullptr) return false;
    while (IsCSpace(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // The prefix is skipped only when a hexadecimal digit follows. In "0xg" the 0 itself is the
    // number, and the answer is true with 0.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && HexDigitValue(text[2]) >= 0) text += 2;
    uint32_t value = 0;
    bool any = false;
    for (int digit; (digit = HexDigitValue(*text)) >= 0; ++text) {
        // Older digits are shifted out at the top, so nine digits keep the last eight: "123456789"
        // gives 0x23456789.
        value = (value << 4) | static_cast<uint32_t>(digit);
        any = true;
    }
    if (!any) return false;
    out = negative ? 0u - value : value;
    return true;
}
