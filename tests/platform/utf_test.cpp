/*
 * Fixed strings go through the UTF-8 and UTF-16 conversions and literal addresses through the link
 * check, pinning exact results for valid, malformed and empty input.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/utf.h"

TEST(Utf, RoundTripsAllPlanes) {
    // A, e-acute, Cyrillic Ya, euro sign, and U+1F600 (a surrogate pair in UTF-16).
    const std::string utf8 = "A\xC3\xA9\xD0\xAF\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::u16string wide = Utf8ToUtf16(utf8);
    // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give 0xD83D and its low ten, 0x200,
    // give 0xDE00.
    ASSERT_EQ(wide, (std::u16string{u'A', 0x00E9, 0x042F, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf16ToUtf8(wide), utf8);
}

TEST(Utf, InvalidInputBecomesReplacementCharacters) {
    struct Case {
        std::string in;
        std::u16string out;
    };
    // Each rejected byte yields its own U+FFFD, so the truncated two-byte tail gives two, not one
    // for the sequence.
    const Case cases[] = {
        {"\x80", u"\uFFFD"},                     // stray continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong "/"
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"\xE2\x82", u"\uFFFD\uFFFD"},           // truncated at the end
        {"a\xFFz", u"a\uFFFDz"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in;
}

TEST(Utf, UnpairedSurrogatesAndFirstCodePoint) {
    // The unit after a lone high surrogate must survive as itself.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8FirstCodePoint(""), 0u);
    EXPECT_EQ(Utf8FirstCodePoint("q"), static_cast<char32_t>('q'));
    // The literal is split because \xAF would otherwise take the b as another hex digit.
    EXPECT_EQ(Utf8FirstCodePoint("\xD0\xAF" "b"), 0x042Fu);
}

TEST(Platform, OnlyPlainWebAddressesAreOpenable) {
    EXPECT_TRUE(PlatformIsOpenableUrl("https://example.org/games?id=3"));
    EXPECT_TRUE(PlatformIsOpenableUrl("http://example.org"));
    // The scheme must be lowercase with something after it; spaces and control characters, 0x7F
    // included, are refused.
    for (const char* bad : {"", "https://", "file:///etc/passwd", "javascript:alert(1)", "ftp://x.org",
                            "https://a.org/x y", "https://a.org/\n", "--help", "HTTPS://a.org",
                            "https://a.org/\x7f"}) {
        EXPECT_FALSE(PlatformIsOpenableUrl(bad)) << bad;
    }
}
