#pragma once
// UTF-8 / UTF-16 conversion on char16_t, independent of the C locale.

#include <string>

// Invalid UTF-8 (stray continuation bytes, overlong forms, surrogates, values above
// U+10FFFF, truncated sequences) becomes U+FFFD per bad byte. Code points above U+FFFF
// become surrogate pairs.
std::u16string Utf8ToUtf16(const std::string& text);

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);

// Decodes the first code point of a UTF-8 text; 0 for an empty text, U+FFFD for a bad one.
char32_t Utf8FirstCodePoint(const std::string& text);
