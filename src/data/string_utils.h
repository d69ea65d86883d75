#pragma once
// Stateless helpers on narrow strings (bytes) and wide strings (UTF-16 code units):
// conversions, path parts, printf-style formatting, case, trimming, splitting and the
// strict number parsers of the font descriptors. None of them logs; all are thread-safe.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// The UTF-8 form of the text; unpaired surrogates become U+FFFD.
std::string WideToUtf8(const std::u16string& text);
// Code units up to 255 become the byte of the same value (the "C" locale's rule, coded by
// hand so that no locale is consulted); any code unit above 255 fails the whole
// conversion and gives the empty string. The text ends at its first zero code unit.
std::string WideToMultiByte(const std::u16string& text);
// Each byte becomes the code unit of the same value (no decoding).
std::u16string WidenBytes(const std::string& text);

// Separators are "/" and "\". The text before the last separator, with that separator
// when withSeparator is set; empty when there is none.
std::string PathDirectory(const std::string& path, bool withSeparator);
// The text after the last separator; with withoutExtension, cut before the last "." of
// that name (a "." in the folder part does not count).
std::string PathFileName(const std::string& path, bool withoutExtension);
// Joins a relative path to a base folder, resolving the path's leading "." and ".."
// parts; a path with a drive letter is answered unchanged.
std::string PathCombine(const std::string& path, const std::string& base);

// printf-style formatting; texts of up to 160 characters do not touch the heap. Texts
// longer than 1,310,720 characters are cut to that length.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Only A-Z change.
std::string ToLowerCopy(const std::string& text);
// Only a-z change.
std::u16string ToUpperW(const std::u16string& text);
// Equal as zero-terminated texts: bytes after an embedded zero are not compared.
bool StringsEqual(const std::string& a, const std::string& b);

// Skips leading ' ' blanks and overwrites trailing ones with zero bytes, in place; answers
// the first non-blank character. Null gives null.
char* TrimSpaces(char* text);
// Empties the list, then appends the ' '-trimmed, non-empty parts of the text split at the
// delimiter. Answers the number of strings in the list.
int32_t SplitString(const char* text, char delimiter, std::vector<std::string>& list);
int32_t SplitString(const std::string& text, char delimiter, std::vector<std::string>& list);

// Strict parsers: decimal, or hexadecimal after "0x"/"0X" at the start; an optional
// leading "-". Anything else answers false with out = 0.
bool ParseIntW(const std::u16string& text, int32_t& out);
// Strict decimal float: optional "-", digits, optional "." and digits; no exponent.
bool ParseFloatW(const std::u16string& text, float& out);

// Lenient readers of the leading number of a text, independent of the C locale: optional
// white space, an optional sign, then the number; reading stops at the first other
// character and a text without one gives 0.
// Decimal integer; values outside the 32-bit range saturate.
int32_t ParseLeadingInt(const char* text);
// Decimal floating number (as the standard conversion reads it in the "C" locale).
double ParseLeadingDouble(const char* text);
// Hexadecimal number, with an optional "0x"/"0X"; false when no digit was found. Only the
// low 32 bits of a longer number are kept.
bool ParseLeadingHex(const char* text, uint32_t& out);
