/*
 * Exercises a dictionary filled from a spreadsheet in XML: Load takes a key and a text from the
 * first two cells of a row, and the getters look the key up without regard to case, answering the
 * key itself when it is missing. GetTerminology hands out one shared object and DestroyTerminology
 * drops it, so the fixture destroys it before and after each test. The locale test relies on the
 * same pair: it sets the environment first and then asks for a fresh object.
 */
#include "data/terminology.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/global_context.h"
#include "data/xml.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

namespace {

// Each row stands for one shape. The text cell may hold an ss:Data element with markup inside, as
// the row Formatted does; a key cell with ss:Data alone makes the row unusable.
const char* const kTermins = R"(<?xml version="1.0"?>
<Workbook xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Worksheet ss:Name="Sheet1">
  <Table>
   <Row><Cell><Data ss:Type="String">GameName</Data></Cell><Cell><Data ss:Type="String">Colour Quest</Data></Cell><Cell><Data>ignored</Data></Cell></Row>
   <Row><Cell><Data>TwoLines</Data></Cell><Cell><Data>first#second</Data></Cell></Row>
   <Row><Cell><Data></Data></Cell><Cell><Data>orphan</Data></Cell></Row>
   <Row><Cell><Data>Formatted</Data></Cell><Cell><ss:Data ss:Type="String"><Font>bold text</Font></ss:Data></Cell></Row>
   <Row><Cell><Data>Dup</Data></Cell><Cell><Data>earlier</Data></Cell></Row>
   <Row><Cell><Data>dUP</Data></Cell><Cell><Data>later</Data></Cell></Row>
   <Row><Cell><Data>Empty</Data></Cell><Cell><Data></Data></Cell></Row>
   <Row><Cell><Data>Latin</Data></Cell><Cell><Data>café</Data></Cell></Row>
   <Row><Cell><Data>Euro</Data></Cell><Cell><Data>5 €</Data></Cell></Row>
   <Row><Cell><Data>OneCell</Data></Cell></Row>
   <Row><Cell><ss:Data>NoPlainData</ss:Data></Cell><Cell><Data>x</Data></Cell></Row>
  </Table>
 </Worksheet>
</Workbook>
)";

// Sets (or clears) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : mName(name) {
        // The old value is copied at once, because the pointer from getenv may not survive the
        // setenv below.
        if (const char* old = std::getenv(name)) mOld = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // An empty mOld means the variable was not set, so it is removed again rather than set to an
    // empty text.
    ~ScopedEnv() {
        if (mOld) {
            setenv(mName.c_str(), mOld->c_str(), 1);
        } else {
            unsetenv(mName.c_str());
        }
    }

private:
    std::string mName;
    std::optional<std::string> mOld;
};

class TerminologyTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        DestroyTerminology();
    }
    void TearDown() override {
        DestroyTerminology();
        delete gGlobalContext.currentDocument;
        // The pointer is cleared after the delete, so that later code cannot use or free the
        // document a second time.
        gGlobalContext.currentDocument = nullptr;
        SandboxTest::TearDown();
    }
};

}  // namespace

TEST_F(TerminologyTest, RowsOfTheSpreadsheet) {
    Box().WriteFile("assets/termins.xml", kTermins);
    TTerminology* t = GetTerminology();
    EXPECT_EQ(GetTerminology(), t);
    ASSERT_TRUE(t->Load("termins.xml"));

    for (const char* key : {"GameName", "gamename", "GAMENAME", "gAmEnAmE"}) {
        EXPECT_EQ(t->GetTextW(key), u"Colour Quest") << key;
        EXPECT_EQ(t->GetText(key), "Colour Quest") << key;
    }
    // A # in the cell becomes a line break in the text.
    EXPECT_EQ(t->GetTextW("TwoLines"), u"first\nsecond");
    EXPECT_EQ(t->GetTextW("Formatted"), u"bold text");
    // Dup and dUP are the same key, and the later row wins.
    EXPECT_EQ(t->GetTextW("dup"), u"later");
    EXPECT_EQ(t->GetTextW("Empty"), u"");
    EXPECT_EQ(t->GetText("Empty"), "");
    EXPECT_EQ(t->GetTextW("Latin"), u"caf\u00E9");
    // The file holds é as two UTF-8 bytes; the narrow getter gives the single byte 0xE9.
    EXPECT_EQ(t->GetText("Latin"), "caf\xE9");
    EXPECT_EQ(t->GetTextW("Euro"), u"5 \u20AC");
    // The digit and the blank are lost too: one unit above 255 empties the whole narrow text,
    // although the wide text is there.
    EXPECT_EQ(t->GetText("Euro"), "");  // no byte for the euro sign

    // Rows of the wrong shape are skipped: an empty key, one cell, no plain Data.
    EXPECT_EQ(t->Size(), 7u);
    EXPECT_EQ(t->GetTextW("OneCell"), u"OneCell");
    EXPECT_EQ(t->GetTextW("NoPlainData"), u"NoPlainData");

    // A missing key answers itself, in its own case.
    EXPECT_EQ(t->GetTextW("No\xE9Such"), (std::u16string{u'N', u'o', 0xE9, u'S', u'u', u'c', u'h'}));
    EXPECT_EQ(t->GetText("NoSuch"), "NoSuch");
    EXPECT_EQ(t->GetTextW(""), u"");
    EXPECT_EQ(t->NarrowText(u"ab\u00FF"), "ab\xFF");
}

TEST_F(TerminologyTest, MissingOrMisshapenFilesLeaveKeys) {
    TTerminology* t = GetTerminology();
    EXPECT_FALSE(t->Load("termins.xml"));
    EXPECT_EQ(t->GetTextW("GameName"), u"GameName");

    Box().WriteFile("assets/noworksheet.xml", "<Workbook><Table/></Workbook>");
    EXPECT_FALSE(t->Load("noworksheet.xml"));
    Box().WriteFile("assets/notable.xml", "<Workbook><Worksheet/></Workbook>");
    EXPECT_FALSE(t->Load("notable.xml"));
    Box().WriteFile("assets/rowless.xml", "<Workbook><Worksheet><Table/></Worksheet></Workbook>");
    // A table without rows is a valid, empty file; only a missing Worksheet or Table makes the
    // load fail.
    EXPECT_TRUE(t->Load("rowless.xml"));
    EXPECT_EQ(t->Size(), 0u);

    DestroyTerminology();
    EXPECT_NE(GetTerminology(), nullptr);
}

TEST_F(TerminologyTest, UninstalledLocaleFallsBackToClassic) {
    {
        // LC_ALL takes precedence over LANG; both guards restore the old values when the block
        // ends.
        ScopedEnv lcAll("LC_ALL", "xx_YY.UTF-8");
        ScopedEnv lang("LANG", "xx_YY.UTF-8");
        // The reason for the fallback: the standard library refuses such a locale.
        EXPECT_THROW((void)std::locale(""), std::runtime_error);
        TTerminology* t = GetTerminology();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->WidenWithLocale("a\xE9Z"), (std::u16string{u'a', 0xE9, u'Z'}));
    }
    // Without this the next block would get the object made under the earlier environment.
    DestroyTerminology();
    {
        // In a UTF-8 locale a lone byte above 127 is no character: it keeps its value.
        ScopedEnv lcAll("LC_ALL", "C.UTF-8");
        TTerminology* t = GetTerminology();
        EXPECT_EQ(t->WidenWithLocale("q\xFC"), (std::u16string{u'q', 0xFC}));
    }
}

TEST(TerminologyHelpers, Utf8AndLanguage) {
    // The four-byte character becomes a surrogate pair, two units in the 16-bit string.
    EXPECT_EQ(Utf8ToWide("caf\xC3\xA9 \xF0\x9F\x98\x80"), u"caf\u00E9 \U0001F600");
    EXPECT_EQ(Utf8ToWide(""), u"");
    EXPECT_FALSE(IsJapanese());
}
