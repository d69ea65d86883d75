/*
 * Pins the reader's text rules by parsing literal buffers and then asking the sections for their
 * values: where a line ends, how repeated keys and headers merge, and when old content is dropped.
 * Parse feeds a buffer to the reader, and Value reads a key back with a marker as default, so a
 * missing key and an empty value look different. The last test goes through Load instead, with
 * files written into the sandbox.
 */
#include "data/ini.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sandbox.h"

using testsupport::SandboxTest;

namespace {

// The size travels with the pointer, so a text with a zero byte inside reaches the reader whole.
void Parse(IniFile_t& ini, const std::string& text, bool clear = true) {
    ini.Parse(text.data(), text.size(), clear);
}

std::string Value(IniSection_t& section, const std::string& key) {
    std::string out;
    section.GetString(key, "<none>", out);
    return out;
}

}  // namespace

TEST(IniParse, KeysValuesAndCommentsInCrLfLines) {
    IniFile_t ini;
    Parse(ini,
          "ignored=1\r\n"
          "[A]\r\n"
          "count = 5\r\n"
          "a=b=c\r\n"
          ";x=1\r\n"
          "flag\r\n"
          "   \r\n"
          "Count=7\r\n"
          "\tkey\t = v \r\n"
          "[B x]\r\n"
          "hex=ff\r\n"
          "f= 2.5e1z\r\n"
          "last=end");
    EXPECT_EQ(ini.SectionCount(), 2u);
    IniSection_t& a = ini.GetSection("A");
    EXPECT_EQ(Value(a, "count"), " 5");
    EXPECT_EQ(a.GetInt("count", 0), 5);
    EXPECT_EQ(Value(a, "a"), "b=c");
    EXPECT_FALSE(a.HasKey(";x"));
    EXPECT_FALSE(a.HasKey("x"));
    EXPECT_TRUE(a.HasKey("flag"));
    EXPECT_EQ(Value(a, "flag"), "");
    // The key exists with an empty text, which converts to 0; the default 9 would come back for a
    // missing key.
    EXPECT_EQ(a.GetInt("flag", 9), 0);
    EXPECT_EQ(a.GetInt("Count", 0), 7);
    EXPECT_EQ(Value(a, "\tkey\t"), " v ");  // tabs are no blanks
    // The five keys are count, a, flag, Count and the one with tabs: names differ by case, and the
    // comment line and the line of blanks add nothing.
    EXPECT_EQ(a.Size(), 5u);
    EXPECT_FALSE(a.HasKey("ignored"));

    IniSection_t& b = ini.GetSection("B x");
    EXPECT_EQ(b.GetHex("hex", 0), 255);
    EXPECT_FLOAT_EQ(b.GetFloat("f", 0.0f), 25.0f);
    EXPECT_EQ(Value(b, "last"), "end");  // no final CR LF
    EXPECT_EQ(b.GetInt("missing", -3), -3);
    EXPECT_EQ(Value(b, "missing"), "<none>");
    EXPECT_EQ(b.GetHex("last", 4), 14);  // "e" is a hexadecimal digit
    b.SetString("last", "zz");
    EXPECT_EQ(b.GetHex("last", 4), 4);
    EXPECT_TRUE(b.Find("hex") != b.End());
    EXPECT_TRUE(b.Find("nope") == b.End());
}

TEST(IniParse, OnlyCrLfEndsALine) {
    IniFile_t lf;
    // Without CR LF this is one single line, a header. What follows the closing bracket is
    // dropped, and key=1 goes with it.
    Parse(lf, "[S]ignored\nkey=1\n");
    EXPECT_EQ(lf.SectionCount(), 1u);
    EXPECT_EQ(lf.GetSection("S").Size(), 0u);

    IniFile_t none;
    Parse(none, "key=1\nother=2\n");
    EXPECT_EQ(none.SectionCount(), 0u);

    IniFile_t cr;
    Parse(cr, "[S]\r\nkey=1\r2\n3\r\n");
    EXPECT_EQ(Value(cr.GetSection("S"), "key"), "1\r2\n3");
}

TEST(IniParse, SectionsRepeatClearAndCreate) {
    IniFile_t ini;
    Parse(ini, "[A]\r\nx=1\r\n[B]\r\n[A]\r\ny=2\r\n[C\r\n[D]]tail\r\nk=v\r\n");
    EXPECT_EQ(ini.GetSection("A").Size(), 2u);  // a repeated header continues the section
    EXPECT_TRUE(ini.GetSection("C").Size() == 0u);
    EXPECT_EQ(Value(ini.GetSection("D"), "k"), "v");
    // GetSection creates what it does not find, so a header read under another name than C or D
    // would have made this count five.
    EXPECT_EQ(ini.SectionCount(), 4u);

    // Zero bytes change nothing, even with the clear flag.
    ini.Parse("", 0, true);
    EXPECT_EQ(ini.SectionCount(), 4u);
    Parse(ini, "[E]\r\n", false);
    EXPECT_EQ(ini.SectionCount(), 5u);
    Parse(ini, "[F]\r\n", true);
    EXPECT_EQ(ini.SectionCount(), 1u);

    EXPECT_TRUE(IniSectionIteratorEquals(ini.FindSection("G"), ini.SectionsEnd()));
    EXPECT_EQ(ini.SectionCount(), 1u);
    ini.GetSection("G");
    EXPECT_EQ(ini.SectionCount(), 2u);
    IniFile_t::SectionIterator it = ini.FindSection("F");
    ASSERT_FALSE(IniSectionIteratorEquals(it, ini.SectionsEnd()));
    IniSectionIteratorValue(it).SetString("k", "1");
    EXPECT_EQ(ini.GetSection("F").GetInt("k", 0), 1);
}

TEST(IniParse, TextEndsAtAZeroByte) {
    IniFile_t ini;
    // The explicit length of 17 keeps the bytes behind the zero; built from the literal alone, the
    // string would end after k=v.
    const std::string text("[A]\r\nk=v\0x\r\nz=1\r\n", 17);
    Parse(ini, text);
    IniSection_t& a = ini.GetSection("A");
    EXPECT_EQ(Value(a, "k"), "v");
    EXPECT_FALSE(a.HasKey("z"));
}

class IniLoadTest : public SandboxTest {};

TEST_F(IniLoadTest, LoadsThroughTheFileLayer) {
    Box().WriteFile("assets/particles/p.ini", "[Emitter]\r\nrate=12\r\n");
    IniFile_t ini;
    EXPECT_TRUE(ini.Load("particles/p.ini", true));
    EXPECT_EQ(ini.GetSection("Emitter").GetInt("rate", 0), 12);

    // A missing file leaves what was there.
    EXPECT_FALSE(ini.Load("particles/none.ini", true));
    EXPECT_EQ(ini.GetSection("Emitter").GetInt("rate", 0), 12);
    Box().WriteFile("assets/empty.ini", "");
    // An empty file loads with success, yet the clear flag has no effect, as with zero bytes in
    // Parse.
    EXPECT_TRUE(ini.Load("empty.ini", true));
    EXPECT_EQ(ini.GetSection("Emitter").GetInt("rate", 0), 12);
}
