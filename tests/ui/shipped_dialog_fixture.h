#pragma once
// Tests of a dialog the game ships: the drawing sandbox with the dialog's description, the
// global window description, the terminology and the font list copied from the source
// tree, and the build's pictures and fonts linked in when they have been made (`mArt`).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "data/terminology.h"
#include "gfx/fonts/font_registry.h"
#include "gfx/video_fixture.h"
#include "ui/ui_info_holder.h"
#include "ui/window_manager.h"

class ShippedDialogTest : public VideoTest {
protected:
    explicit ShippedDialogTest(std::string description) : mDescription(std::move(description)) {}

    void SetUp() override {
        namespace fs = std::filesystem;
        VideoTest::SetUp();
        DestroyWindowManager();
        const fs::path source = fs::path(LUMOVEX_SOURCE_DIR) / "assets";
        for (const std::string& name : {mDescription, std::string("ui/interface.xml"), std::string("termins.xml"),
                                        std::string("fonts.xml")}) {
            Box().WriteFile("assets/" + name, testsupport::ReadWholeFile((source / name).string()));
        }
        const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets";
        mArt = fs::exists(staged / "textures" / "gui" / "dialog.png") && fs::exists(staged / "fonts" / "default.txt");
        if (mArt) {
            ASSERT_TRUE(Box().Link((staged / "textures").string(), "assets/textures"));
            ASSERT_TRUE(Box().Link((staged / "fonts").string(), "assets/fonts"));
        }
        GlobalUIHolder().Clear();
        ASSERT_TRUE(GlobalUIHolder().LoadFile("ui/interface.xml"));
        ASSERT_TRUE(GetTerminology()->Load("termins.xml"));
        ASSERT_TRUE(LoadFontList());
    }
    void TearDown() override {
        DestroyWindowManager();
        GlobalUIHolder().Clear();
        DestroyTerminology();
        DestroyFontRegistry();
        VideoTest::TearDown();
    }

    bool mArt = false;

private:
    std::string mDescription;
};
