/*
 * Loads a list of picture names from XML, then their textures, and checks the outcome through the
 * list, a recording listener and the texture cache. Each test writes its PNG and XML into the
 * sandbox before it loads. Load makes the new list the current one, which is shared state, so the
 * fixture destroys it after each test.
 */
#include "gfx/preload_list.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "gfx/texture_cache.h"
#include "gfx/video_fixture.h"

namespace {

class TProgress : public TPreloadListener {
public:
    void OnPreloadProgress(int32_t index, int32_t count) override { calls.emplace_back(index, count); }
    std::vector<std::pair<int32_t, int32_t>> calls;
};

class PreloadListTest : public VideoTest {
protected:
    void TearDown() override {
        // The list holds textures, so it goes before the base fixture is torn down.
        TPreloadList::Destroy();
        VideoTest::TearDown();
    }
};

}  // namespace

TEST_F(PreloadListTest, LoadsEveryItemInOrderAndSharesRepeatedNames) {
    SavePng("assets/pre/a.png", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
    // Four elements give three entries: other is skipped, while an item without a name keeps its
    // place as an empty string.
    Box().WriteFile(
        "assets/resources.xml",
        "<resources><item name=\"pre/a\"/><item/><other name=\"pre/b\"/><item name=\"pre/a\"/></resources>");
    TPreloadList* list = TPreloadList::Load("resources.xml");
    ASSERT_EQ(list, TPreloadList::Current());
    EXPECT_EQ(list->GetNames(), (std::vector<std::string>{"pre/a", "", "pre/a"}));
    TProgress progress;
    list->SetListener(&progress);
    list->LoadImages();
    // The empty entry is reported too, and the index stops at 2, one below the count.
    EXPECT_EQ(progress.calls, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 3}, {2, 3}}));
    const auto& images = list->GetImages();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_TRUE(images[0].GetTexture());
    EXPECT_FALSE(images[1].GetTexture());  // an empty name loads nothing
    EXPECT_EQ(images[0].GetTexture().Get(), images[2].GetTexture().Get());
    EXPECT_TRUE(GetTextureCache().IsAlive("pre/a"));
}

TEST_F(PreloadListTest, ASecondListReleasesTheFirstAndAMissingFileGivesAnEmptyList) {
    SavePng("assets/pre/a.png", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
    Box().WriteFile("assets/first.xml", "<r><item name=\"pre/a\"/></r>");
    TPreloadList::Load("first.xml")->LoadImages();
    EXPECT_TRUE(GetTextureCache().IsAlive("pre/a"));

    TPreloadList* second = TPreloadList::Load("missing.xml");
    // Loading replaces the current list even when the file is missing; nothing else held the
    // texture.
    EXPECT_FALSE(GetTextureCache().IsAlive("pre/a"));
    EXPECT_TRUE(second->GetNames().empty());
    second->LoadImages();
    EXPECT_TRUE(second->GetImages().empty());

    TPreloadList::Destroy();
    EXPECT_EQ(TPreloadList::Current(), nullptr);
}
