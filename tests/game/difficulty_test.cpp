/*
 * Checks the difficulty settings on two paths: the binary form of one record, written to a buffer
 * and read back, and the range, preset and colour tables filled from settings.xml. The table tests
 * put that file in the sandbox's assets folder, or leave it out, call LoadDifficultyTables and
 * then look at the result through GetDifficultyRanges and GetOverColorTable. The load has to come
 * before the getters, and the fixture destroys the tables when a test ends.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "core/global_context.h"
#include "game/paint_settings.h"
#include "data/buffer.h"
#include "data/xml.h"
#include "game/difficulty.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

class DifficultyTest : public SandboxTest {
protected:
    void TearDown() override {
        // The tables are reached through free functions, not through the fixture, so they are
        // dropped here by hand; pointers taken from the getters must not be used after this.
        DestroyDifficultyTables();
        SandboxTest::TearDown();
    }
};

namespace {

// Copies by range, so zero bytes inside the buffer stay in the string and the comparison covers
// its full length.
std::string BufferText(const TBaseBuffer& buffer) { return std::string(buffer.Bytes().begin(), buffer.Bytes().end()); }

// Builds the expected bytes one by one, because a plain string literal would be cut at its first
// zero when turned into a std::string.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

}  // namespace

TEST_F(DifficultyTest, BinaryFormOfTheRecord) {
    TBasePaintByNumberSettings record;
    record.fillColorRecharge = 0x01020304;
    record.useTimer = 1;
    record.maxErrorsCount = -1;
    record.secsPerOneCell = 2.5f;
    TBaseBuffer buffer;
    record.WriteBinary(buffer);
    // Four 32-bit fields, low byte first. The seconds go out as whole thousandths: 2.5 becomes
    // 2500, which is 0x09C4, hence C4 09 00 00.
    EXPECT_EQ(BufferText(buffer), Bytes({4, 3, 2, 1, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xC4, 0x09, 0, 0}));

    TBasePaintByNumberSettings back;
    back.ReadBinary(buffer);
    EXPECT_EQ(back.fillColorRecharge, 0x01020304);
    EXPECT_EQ(back.useTimer, 1);
    EXPECT_EQ(back.maxErrorsCount, -1);
    EXPECT_FLOAT_EQ(back.secsPerOneCell, 2.5f);

    // 0.0015 is stored as 1 and read back as 0.001.
    TBaseBuffer small;
    record.secsPerOneCell = 0.0015f;
    record.WriteBinary(small);
    // Skips the first three fields, 3 x 4 = 12 bytes, to leave just the seconds.
    EXPECT_EQ(BufferText(small).substr(12), Bytes({1, 0, 0, 0}));
    back.ReadBinary(small);
    EXPECT_FLOAT_EQ(back.secsPerOneCell, 0.001f);

    // Past the end of a short buffer the fields read 0.
    TBaseBuffer shortBuffer;
    // Five bytes in all: 45 fills the first field, and the single 1 is the low byte of useTimer,
    // whose three absent bytes count as 0.
    shortBuffer.WriteU32(45);
    shortBuffer.WriteByte(1);
    TBasePaintByNumberSettings partial;
    partial.ReadBinary(shortBuffer);
    EXPECT_EQ(partial.fillColorRecharge, 45);
    EXPECT_EQ(partial.useTimer, 1);
    EXPECT_EQ(partial.maxErrorsCount, 0);
    EXPECT_FLOAT_EQ(partial.secsPerOneCell, 0.0f);
}

TEST_F(DifficultyTest, RangesPresetsAndOverColours) {
    // The root and the presets share the tag name: the root's attributes give the ranges, its
    // settings children the presets. The sum in errorsmax checks that numbers are evaluated, so
    // 5+2 arrives as 7.
    Box().WriteFile("assets/settings.xml",
                    "<settings fillcolorrechargemin=\"10\" errorsmax=\"5+2\">"
                    "<settings maxerrorscount=\"4\"/>"
                    "<settings usetimer=\"1\" fillcolorrecharge=\"50\" secsperonecell=\"1.5\"/>"
                    "<other/>"
                    "<settings fillcolorrecharge=\"90\"/>"
                    "<baseovercolor color=\"255.0.0.255\"/><baseovercolor/>"
                    "<overcolor id=\"a\" color=\"0.255.0.255\"/><overcolor id=\"a\" color=\"0.0.255.255\"/>"
                    "<overcolor color=\"1.1.1.1\"/>"
                    "</settings>");
    LoadDifficultyTables("settings.xml");
    // The load must not leave the global pointing at its XML document.
    EXPECT_EQ(gGlobalContext.currentDocument, nullptr);

    const TDifficultyRanges* r = GetDifficultyRanges();
    EXPECT_EQ(r->fillRechargeMin, 10);
    EXPECT_EQ(r->fillRechargeMax, 120);
    EXPECT_EQ(r->errorsMin, 1);
    EXPECT_EQ(r->errorsMax, 7);
    EXPECT_EQ(r->secsPerCellMin, 2);
    EXPECT_EQ(r->secsPerCellMax, 10);
    // Fatal on a mismatch, since the lines below index the presets directly.
    ASSERT_EQ(r->presets.size(), 3u);
    // Only the maximum errors set: the rest keeps the record's defaults.
    EXPECT_EQ(r->presets[0].maxErrorsCount, 4);
    EXPECT_EQ(r->presets[0].fillColorRecharge, 30);
    EXPECT_EQ(r->presets[0].useTimer, 0);
    EXPECT_FLOAT_EQ(r->presets[0].secsPerOneCell, 2.0f);
    EXPECT_EQ(r->presets[1].useTimer, 1);
    EXPECT_EQ(r->presets[1].fillColorRecharge, 50);
    EXPECT_FLOAT_EQ(r->presets[1].secsPerOneCell, 1.5f);
    EXPECT_EQ(r->presets[2].fillColorRecharge, 90);

    const TOverColorTable* t = GetOverColorTable();
    ASSERT_EQ(t->baseColors.size(), 2u);
    // Colour channels are scaled from 0..255 to 0..1, so 255 reads as 1.0.
    EXPECT_FLOAT_EQ(t->baseColors[0].r, 1.0f);
    EXPECT_FLOAT_EQ(t->baseColors[1].a, 0.0f);  // no colour: all zero
    // Three elements give two entries, as the two with id a share one.
    ASSERT_EQ(t->colors.size(), 2u);
    EXPECT_FLOAT_EQ(t->colors.at("a").b, 1.0f);  // the later child wins
    EXPECT_FLOAT_EQ(t->colors.at("a").g, 0.0f);
    EXPECT_EQ(t->colors.count(""), 1u);
}

TEST_F(DifficultyTest, MissingFileKeepsTheAttributeDefaults) {
    // No file was written to the sandbox, yet the getters must still return tables that can be
    // read.
    LoadDifficultyTables("settings.xml");
    const TDifficultyRanges* r = GetDifficultyRanges();
    EXPECT_EQ(r->fillRechargeMin, 30);
    EXPECT_EQ(r->fillRechargeMax, 120);
    EXPECT_EQ(r->errorsMin, 1);
    EXPECT_EQ(r->errorsMax, 15);
    EXPECT_EQ(r->secsPerCellMin, 2);
    EXPECT_EQ(r->secsPerCellMax, 10);
    EXPECT_TRUE(r->presets.empty());
    EXPECT_TRUE(GetOverColorTable()->baseColors.empty());
    EXPECT_TRUE(GetOverColorTable()->colors.empty());
}

TEST_F(DifficultyTest, ShippedSettingsXml) {
    // Fatal, because without the file the ranges would fall back to their defaults, and the three
    // comparisons of minimum and maximum would pass without testing it.
    ASSERT_TRUE(Box().Link(LUMOVEX_SOURCE_DIR "/assets/settings.xml", "assets/settings.xml"));
    LoadDifficultyTables("settings.xml");
    const TDifficultyRanges* r = GetDifficultyRanges();
    EXPECT_LT(r->fillRechargeMin, r->fillRechargeMax);
    EXPECT_LT(r->errorsMin, r->errorsMax);
    EXPECT_LT(r->secsPerCellMin, r->secsPerCellMax);
    ASSERT_EQ(r->presets.size(), 4u);
    // The recharge is held to both ends of its range, the error count just to the upper one, since
    // a 0 could lie below the minimum.
    for (const TBasePaintByNumberSettings& p : r->presets) {
        EXPECT_GE(p.fillColorRecharge, r->fillRechargeMin);
        EXPECT_LE(p.fillColorRecharge, r->fillRechargeMax);
        EXPECT_LE(p.maxErrorsCount, r->errorsMax);  // 0: no limit
        EXPECT_GT(p.secsPerOneCell, 0.0f);
    }
    EXPECT_FALSE(GetOverColorTable()->colors.empty());

    // The presets are, in order, casual, normal, expert and custom.
    TiXmlDocument document;
    // The presets are checked by position above, so the file is parsed a second time to tie each
    // position to its id.
    ASSERT_TRUE(LoadXmlDocument(document, "settings.xml"));
    std::vector<const TiXmlElement*> children;
    // The collected pointers belong to the document, which has to outlive them.
    XmlChildElements(document.RootElement(), "settings", children);
    std::vector<std::string> ids;
    for (const TiXmlElement* child : children) ids.push_back(XmlAttrString(child, "id", ""));
    EXPECT_EQ(ids, (std::vector<std::string>{"casual", "normal", "expert", "custom"}));
}
