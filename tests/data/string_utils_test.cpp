/*
 * Checks the text helpers: conversion between 16-bit, byte and UTF-8 strings, path splitting and
 * joining, formatting, case, trimming, splitting and number parsing. The number parsers come in
 * two kinds: the wide ones take the whole text or fail and write 0, while the leading ones read a
 * number at the front and ignore the rest. Each test stands alone; the one that switches the
 * process-wide numeric locale puts it back.
 */
#include "data/string_utils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(StringConversion, WideToMultiByteKeepsBytesUpTo255AndFailsAbove) {
    EXPECT_EQ(WideToMultiByte(u"abc"), "abc");
    EXPECT_EQ(WideToMultiByte(u"caf\u00E9\u00FF"), std::string("caf\xE9\xFF"));
    // One unit above 255 empties the whole result, not just its own place: the answer is neither
    // "ab" nor "a". A caller cannot tell this from an empty input.
    EXPECT_EQ(WideToMultiByte(u"a\u0100b"), "");
    EXPECT_EQ(WideToMultiByte(u"\u20AC"), "");
    EXPECT_EQ(WideToMultiByte(u""), "");
}

TEST(StringConversion, WideToUtf8AndWidenBytes) {
    EXPECT_EQ(WideToUtf8(u"A\u00E9\u20AC"), "A\xC3\xA9\xE2\x82\xAC");
    // Each byte becomes the unit of the same value, with no UTF-8 decoding: 0xE9 turns into
    // U+00E9.
    EXPECT_EQ(WidenBytes(std::string("a\xE9\xFF")), (std::u16string{u'a', 0x00E9, 0x00FF}));
}

TEST(StringPaths, DirectoryAndFileName) {
    EXPECT_EQ(PathDirectory("a/b\\c.png", true), "a/b\\");
    EXPECT_EQ(PathDirectory("a/b\\c.png", false), "a/b");
    EXPECT_EQ(PathDirectory("c.png", true), "");
    // The flag cuts at the last dot only, so .tar stays. A dot in a directory name, as in
    // dir.old/name, does not count.
    EXPECT_EQ(PathFileName("dir/name.tar.gz", true), "name.tar");
    EXPECT_EQ(PathFileName("dir/name.tar.gz", false), "name.tar.gz");
    EXPECT_EQ(PathFileName("dir.old/name", true), "name");
    EXPECT_EQ(PathFileName("name", false), "name");
    EXPECT_EQ(PathFileName("dir/", false), "");
}

TEST(StringPaths, PathCombineTable) {
    struct Case {
        const char* base;
        const char* path;
        const char* expected;
    };
    // Leading ".." parts each remove one directory of the base until none is left: "a/" with
    // "../../b" loses a and keeps one "..". A ".." in the base itself is not removed, nor is a
    // drive such as "e:". Dots further inside the path stay as written, a rooted path ignores the
    // base, and the joined path takes over the backslashes of the base.
    const Case cases[] = {
        {"fonts/big", "../img/a.png", "fonts/img/a.png"},
        {"c:\\data\\fonts", "img/a.png", "c:\\data\\fonts\\img\\a.png"},
        {"fonts/", "/img/a.png", "/img/a.png"},
        {"a/", "../../b", "../b"},
        {"fonts", "./img/./a.png", "fonts/img/./a.png"},
        {"a/b/", "x/../y", "a/b/x/../y"},
        {"../up/", "../../z", "../../z"},
        {"", "../x", "../x"},
        {"base", "d:/abs/x", "d:/abs/x"},
        {"a/b", "name", "a/b/name"},
        {"a/b", "", "a/b/"},
        {"e:fonts", "../x", "e:x"},
        {"a\\b", "c/d", "a\\b\\c\\d"},
    };
    for (const Case& c : cases) {
        // The call takes the path first and the base second, the reverse of the table's columns.
        EXPECT_EQ(PathCombine(c.path, c.base), c.expected) << c.base << " + " << c.path;
    }
}

TEST(StringFormat, ShortAndLongTextsWithTheSameArguments) {
    EXPECT_EQ(FormatString("%s=%d", "n", 5), "n=5");
    EXPECT_EQ(FormatString("%s", ""), "");
    const std::string exact(160, 'x');
    EXPECT_EQ(FormatString("%s", exact.c_str()), exact);
    // Long enough for several heap tries: each try must see the same arguments.
    const std::string big(5000, 'y');
    EXPECT_EQ(FormatString("%d:%s:%d", 7, big.c_str(), 9), "7:" + big + ":9");
    const std::string huge(2000000, 'z');
    const std::string cut = FormatString("%s", huge.c_str());
    // The output has an upper limit: a longer text is cut to its first 1310720 characters instead
    // of failing.
    EXPECT_EQ(cut.size(), 1310720u);
    EXPECT_EQ(cut, huge.substr(0, 1310720));
}

TEST(StringCase, OnlyAsciiLettersChange) {
    // The underscore also ends the escape \xC9; a hexadecimal digit right behind it would be read
    // as part of it.
    EXPECT_EQ(ToLowerCopy(std::string("AbZ\xC9_9")), std::string("abz\xC9_9"));
    EXPECT_EQ(ToUpperW(u"az\u00E9Q"), u"AZ\u00E9Q");
    // The comparison stops at the zero byte, so the seven-byte string counts as "abc".
    EXPECT_TRUE(StringsEqual("abc", std::string("abc\0def", 7)));
    EXPECT_FALSE(StringsEqual("abc", "abd"));
}

TEST(StringTrim, TrimSpacesInPlace) {
    // The texts are arrays, not pointers to literals, because the trimming writes into the buffer.
    char blanks[] = "   ";
    char* r = TrimSpaces(blanks);
    EXPECT_STREQ(r, "");
    char text[] = "  a b \t  ";
    EXPECT_STREQ(TrimSpaces(text), "a b \t");
    char both[] = " x  ";
    r = TrimSpaces(both);
    // The result points into the caller's buffer, here past one blank; nothing is moved or
    // allocated, so it lives as long as the buffer does.
    EXPECT_EQ(r, both + 1);
    EXPECT_STREQ(r, "x");
    char empty[] = "";
    EXPECT_EQ(TrimSpaces(empty), empty);
    EXPECT_EQ(TrimSpaces(nullptr), nullptr);
}

TEST(StringSplit, TrimsAndDropsEmptyParts) {
    std::vector<std::string> list = {"old"};
    // The four parts are " a ", " ", "b" and an empty one; after trimming two are left, and they
    // replace the old content of the list.
    EXPECT_EQ(SplitString(" a ; ;b;", ';', list), 2);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitString(static_cast<const char*>(nullptr), ';', list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(SplitString("", ';', list), 0);
    EXPECT_EQ(SplitString("one", ';', list), 1);
    EXPECT_EQ(list[0], "one");
    // As in TrimSpaces, only blanks are trimmed; a tab stays part of the text.
    EXPECT_EQ(SplitString("\ta ;b", ';', list), 2);
    EXPECT_EQ(list[0], "\ta");
}

TEST(StringNumbers, ParseIntWTable) {
    struct Case {
        std::u16string text;
        bool ok;
        int32_t value;
    };
    // A lone "-" and a bare "0x" succeed with 0, but a sign before "0x", a plus or a trailing
    // blank fails.
    const Case cases[] = {
        {u"0x1F", true, 31},   {u"0XfF", true, 255},  {u"-12", true, -12},  {u"-", true, 0},
        {u"-0x1F", false, 0},  {u"x1F", false, 0},    {u"12a", false, 0},   {u"", false, 0},
        {u"1x2", false, 0},    {u"0x", true, 0},      {u"007", true, 7},    {u"+5", false, 0},
        {u"1 ", false, 0},     {u"0xg", false, 0},    {u"2147483647", true, 2147483647},
    };
    for (const Case& c : cases) {
        // The preset 99 shows that a failed parse also writes its output, with 0.
        int32_t out = 99;
        EXPECT_EQ(ParseIntW(c.text, out), c.ok) << WideToUtf8(c.text);
        EXPECT_EQ(out, c.value) << WideToUtf8(c.text);
    }
    int32_t out = 0;
    EXPECT_TRUE(ParseIntW(u"99999999999", out));  // wraps, but defined
}

TEST(StringNumbers, ParseFloatWTable) {
    struct Case {
        std::u16string text;
        bool ok;
        float value;
    };
    // Digits with at most one point and a leading minus are accepted; exponents, a plus and a
    // decimal comma are not.
    const Case cases[] = {
        {u"5.", true, 5.0f},      {u".5", true, 0.5f},    {u"-2.25", true, -2.25f},
        {u"12", true, 12.0f},     {u"1e5", false, 0.0f},  {u"+1", false, 0.0f},
        {u"1.2.3", false, 0.0f},  {u"", false, 0.0f},     {u"3,5", false, 0.0f},
    };
    for (const Case& c : cases) {
        float out = 99.0f;
        EXPECT_EQ(ParseFloatW(c.text, out), c.ok) << WideToUtf8(c.text);
        EXPECT_FLOAT_EQ(out, c.value) << WideToUtf8(c.text);
    }
}

TEST(StringNumbers, LeadingNumbersIgnoreTheNumericLocale) {
    // A locale with a decimal comma must not change how data files read.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A copy is needed, since a later setlocale call may overwrite the text behind the returned
    // pointer.
    const std::string saved = previous != nullptr ? previous : "C";
    // The call returns null where this locale is not installed; the parse is then checked in the
    // locale already set.
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_DOUBLE_EQ(ParseLeadingDouble(" 2.5xyz"), 2.5);
    if (switched) std::setlocale(LC_NUMERIC, saved.c_str());

    EXPECT_EQ(ParseLeadingInt("  -42abc"), -42);
    EXPECT_EQ(ParseLeadingInt("abc"), 0);
    // Values out of range stop at the limits here, whereas ParseIntW wraps.
    EXPECT_EQ(ParseLeadingInt("99999999999"), INT32_MAX);
    EXPECT_EQ(ParseLeadingInt("-99999999999"), INT32_MIN);
    uint32_t hex = 0;
    EXPECT_TRUE(ParseLeadingHex("0x1fZ", hex));
    EXPECT_EQ(hex, 0x1Fu);
    EXPECT_FALSE(ParseLeadingHex("zz", hex));
}

}  // namespace
