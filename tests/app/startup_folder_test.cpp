#include <gtest/gtest.h>

#include "app/startup.h"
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
