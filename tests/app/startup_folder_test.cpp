#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/startup.h"
#include "data/terminology.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

class StartupFolderTest : public SandboxTest {};

TEST_F(StartupFolderTest, GameFolderNameFromTheTerminology) {
    struct Case {
        const char* text;
        const char* folder;
    };
    const Case cases[] = {
        {"", "Lumovex1"},
        {"gamenamepath", "gamenamepath"},  // the row is missing: the key itself
        {"Painter", "Painter"},
        {"../../etc", "Lumovex1"},
        {"a/b", "Lumovex1"},
        {"c:\\x", "Lumovex1"},
        {"line\nbreak", "Lumovex1"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseGameFolderName(c.text), c.folder) << c.text;
}

// A "gamenamepath" too long for a folder name leaves no save folder and so no log file:
// start-up says so on stderr, the one place left to say it.
TEST_F(StartupFolderTest, NoSaveFolderIsToldOnStderrAtStart) {
    const std::string name(300, 'L');
    Box().WriteFile("assets/termins.xml",
                    "<Workbook><Worksheet><Table><Row><Cell><Data>gamenamepath</Data></Cell><Cell><Data>" + name +
                        "</Data></Cell></Row></Table></Worksheet></Workbook>");
    ASSERT_TRUE(GetTerminology()->Load("termins.xml"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PrepareSaveFolder());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Lumovex: no save folder (" + Box().Root() + "/Quorvane/" + name +
                        "): nothing will be saved and there is no log file\n"),
              std::string::npos)
        << said;
    std::error_code error;
    EXPECT_FALSE(std::filesystem::exists(Box().Path("Quorvane/" + name), error));

    // The shipped name makes the folder, and nothing is said.
    Box().WriteFile("assets/termins.xml", testsupport::ReadWholeFile(LUMOVEX_SOURCE_DIR "/assets/termins.xml"));
    ASSERT_TRUE(GetTerminology()->Load("termins.xml"));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(PrepareSaveFolder());
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("no save folder"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(Box().SaveFolder()));
    DestroyTerminology();
}
