/*
 * Builds tools from small XML fragments and checks what they derive from them: picture paths,
 * defaults, readiness for use, power, effects and saved bytes. Most tests work on a single tool
 * owned by the test, while the list test loads several and binds some to a room. Two pieces of
 * engine state are shared: the effect registry pointer, which a test must clear again, and the
 * count of loaded tools, which is compared with its value at the start. Saved state is checked
 * against literal bytes and also with counts at the ends of their range.
 */
#include "scene/tool.h"

#include "data/buffer.h"
#include "scene_fixture.h"

namespace {

class ToolTest : public SceneTest {
protected:
    // The caller owns the tool. It joins no list and is bound to no room unless the test sets that
    // itself.
    std::unique_ptr<TTool> Load(const std::string& text) {
        auto tool = std::make_unique<TTool>();
        tool->LoadFromXml(Xml(text));
        return tool;
    }
};

// Counts its own lives and starts in static members, so a test can still read them after the tool
// has destroyed the effect. It is finished once it has aged one second, so a single Update(1.0f)
// ends it. The start count is never lowered, so a test zeroes it first.
struct CountingEffect : TToolEffect {
    static inline int alive = 0;
    static inline int started = 0;
    float age = 0.0f;
    CountingEffect() { ++alive; }
    ~CountingEffect() override { --alive; }
    void Update(float seconds) override { age += seconds; }
    bool IsFinished() const override { return age >= 1.0f; }
    void Start() override { ++started; }
    void DrawPass1(int32_t, int32_t, int32_t, int32_t) override {}
    void DrawPass2(int32_t, int32_t, int32_t, int32_t) override {}
};

}  // namespace

TEST_F(ToolTest, ImageNamesJoinTheToolFolder) {
    auto keyed = Load(R"(<tool id="key" folder="key"/>)");
    // With a folder and no names given, the window and inventory pictures fall back to wnd and
    // inv. The pointer has no such default.
    EXPECT_EQ(keyed->GetWindowImagePath(), "textures/tools/key/wnd");
    EXPECT_EQ(keyed->GetInventoryPaths(), std::vector<std::string>{"textures/tools/key/inv"});
    EXPECT_TRUE(keyed->GetPointerPaths().empty());

    auto flying = Load(R"(<tool id="key" folder="key" img="/big" imginv="/a,,/b" imgfly="/fly"/>)");
    EXPECT_EQ(flying->GetWindowImagePath(), "textures/tools/key/big");
    // A leading slash means inside the tool's folder. The empty entry between the commas keeps its
    // place and becomes the default inv, so the list still has three pictures.
    EXPECT_EQ(flying->GetInventoryPaths(),
              (std::vector<std::string>{"textures/tools/key/a", "textures/tools/key/inv", "textures/tools/key/b"}));
    EXPECT_EQ(flying->GetPointerPaths(), std::vector<std::string>{"textures/tools/key/fly"});

    auto bare = Load(R"(<tool id="coin" imgfly="a.png" imginv="c.png"/>)");
    // Without a leading slash the folder plays no part. The pointer name is put under textures/,
    // while the inventory name stays as written.
    EXPECT_EQ(bare->GetPointerPaths(), std::vector<std::string>{"textures/a.png"});
    EXPECT_EQ(bare->GetInventoryPaths(), std::vector<std::string>{"c.png"});
    EXPECT_EQ(bare->GetWindowImagePath(), "");

    auto escaping = Load(R"(<tool id="x" folder="../../etc" imgfly="/../x"/>)");
    // A name that climbs out with .. gives an empty path, and for the pointer no entry at all.
    EXPECT_EQ(escaping->GetWindowImagePath(), "");
    EXPECT_TRUE(escaping->GetPointerPaths().empty());
}

TEST_F(ToolTest, AttributesAndPartsReadWithTheirDefaults) {
    auto plain = Load(R"(<tool id="key"/>)");
    EXPECT_EQ(plain->maxClicks, 1);
    EXPECT_EQ(plain->partsToCollect, 1);
    EXPECT_EQ(plain->minY, -10000);
    EXPECT_TRUE(plain->hideConnected);
    EXPECT_TRUE(plain->scaling);
    EXPECT_FALSE(plain->special);
    EXPECT_FLOAT_EQ(plain->GetPower().value, 1.0f);
    EXPECT_EQ(plain->GetActiveId(), "key");
    // minY is a lower bound, so -20000 is raised to -10000. With miny 100 below, 50 becomes 100.
    EXPECT_EQ(plain->ClampY(-20000), -10000);

    auto parts = Load(R"(<tool id="map" maxclicks="3" power="0.5" miny="100" special="1" tool="a, b" rtaa="x,y"
                            hx="1" hy="2" handx="3" handy="4" imgfly="m.png" param2="p">
                           <tool id="map1" img="m1" imginv="i1" imgfly="f1" hx="5" hy="6"/>
                           <tool id="map2" hx="7" hy="8"/>
                         </tool>)");
    EXPECT_EQ(parts->maxClicks, 3);
    EXPECT_FLOAT_EQ(parts->GetPower().value, 0.5f);
    EXPECT_EQ(parts->ClampY(50), 100);
    EXPECT_TRUE(parts->special);
    EXPECT_EQ(parts->ownPart.param2, "p");
    // The blank after the comma is trimmed. The used flags run parallel to this list, one for each
    // name.
    EXPECT_EQ(parts->GetConnectedTools(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(parts->GetConnectedUsed(), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(parts->GetNameList("rtaa"), (std::vector<std::string>{"x", "y"}));
    ASSERT_EQ(parts->GetParts().size(), 2u);
    EXPECT_EQ(parts->GetParts()[0].imagePath, "textures/m1");
    // The tool's own picture comes first, then those of its parts. The second part has no imgfly
    // and adds no entry.
    EXPECT_EQ(parts->GetPointerPaths(), (std::vector<std::string>{"textures/m.png", "textures/f1"}));
    // The current part answers while the tool is not whole.
    EXPECT_EQ(parts->GetActiveId(), "map1");
    parts->currentPart = 1;
    EXPECT_EQ(parts->GetActiveId(), "map2");
    // An index past the last part falls back to the tool's own id.
    parts->currentPart = 9;
    EXPECT_EQ(parts->GetActiveId(), "map");
    parts->currentPart = 0;
    parts->pointerIndex = 1;
    EXPECT_EQ(parts->GetHotSpot().x, 5);
    // The hot spot stays that of the current part, map1, even when the pointer index is past the
    // two pictures.
    parts->pointerIndex = 5;
    EXPECT_EQ(parts->GetHotSpot().x, 5);
    // Once whole, the tool answers for itself: its own id, hot spot and hand offset take over from
    // the part's.
    parts->whole = true;
    EXPECT_EQ(parts->GetActiveId(), "map");
    EXPECT_EQ(parts->GetHotSpot().x, 1);
    EXPECT_EQ(parts->GetHandOffset().y, 4);
}

TEST_F(ToolTest, PartsAndSubtoolsDecideWhenAToolIsUsable) {
    auto parts = Load(R"(<tool id="vase" parts="3"/>)");
    EXPECT_FALSE(parts->IsUsable());
    parts->CollectPart("");
    // WillBeUsable asks whether one more part would be enough. With one of three collected the
    // answer is no; with two it is yes, while IsUsable waits for the third.
    EXPECT_FALSE(parts->WillBeUsable());
    parts->CollectPart("");
    EXPECT_TRUE(parts->WillBeUsable());
    EXPECT_FALSE(parts->IsUsable());
    parts->CollectPart("");
    EXPECT_TRUE(parts->IsUsable());

    auto subtools = Load(R"(<tool id="amulet" subtools="a,a1,a2;b,b1,b2;bad,x"/>)");
    // Each entry needs an id and two pictures, so "bad,x" is dropped.
    ASSERT_EQ(subtools->GetSubtools().size(), 2u);
    subtools->CollectPart("a");
    EXPECT_FALSE(subtools->IsUsable());
    subtools->CollectPart("b");
    EXPECT_TRUE(subtools->IsUsable());
    // Readiness follows the flags of the subtools. Taking one back clears its flag but leaves the
    // running count at 2.
    subtools->UncollectSubtool("a");
    EXPECT_FALSE(subtools->IsUsable());
    EXPECT_EQ(subtools->collected, 2);
    EXPECT_EQ(subtools->GetInventoryImage("b"), &subtools->GetSubtools()[1].image2);

    auto bound = Load(R"(<tool id="lamp" parts="5"/>)");
    // A tool bound to a room is usable with none of its five parts collected.
    bound->roomBound = true;
    EXPECT_TRUE(bound->IsUsable());
}

TEST_F(ToolTest, PowerRunsDownAndEffectsComeFromTheRegistry) {
    auto tool = Load(R"(<tool id="torch" powertime="2" effect="glow" effectapply="spark" soundtake="" sound=""/>)");
    // Power runs from 1 to 0 over the two seconds of powertime, so one second leaves 0.5.
    tool->RestartPower(1.0f);
    tool->Update(1.0f);
    EXPECT_FLOAT_EQ(tool->GetPower().value, 0.5f);
    tool->Update(1.0f);
    EXPECT_FLOAT_EQ(tool->GetPower().value, 0.0f);
    EXPECT_TRUE(tool->GetPower().finished);
    // Nothing is registered: no effect, no fault.
    tool->Take();
    EXPECT_EQ(tool->useState, 2);
    EXPECT_EQ(tool->GetEffect(), nullptr);

    TToolEffectRegistry registry;
    registry.Register("glow", [] { return std::make_unique<CountingEffect>(); });
    registry.Register("spark", [] { return std::make_unique<CountingEffect>(); });
    GetEngineContext().toolEffectRegistry = &registry;
    // The count is static and may hold starts from earlier use.
    CountingEffect::started = 0;
    tool->Take();
    ASSERT_NE(tool->GetEffect(), nullptr);
    // The apply effect lives beside the one from Take, so two are alive and two have been started.
    tool->Apply();
    EXPECT_EQ(tool->useState, 0);
    EXPECT_EQ(CountingEffect::started, 2);
    EXPECT_EQ(CountingEffect::alive, 2);
    tool->RestartPower(-1.0f);
    EXPECT_FLOAT_EQ(tool->GetPower().to, -1.0f);
    // One second ends the apply effect, and the tool lets go of it during the update. Reset then
    // drops whatever effect is left.
    tool->Update(1.0f);
    EXPECT_EQ(tool->GetApplyEffect(), nullptr);
    tool->Reset();
    EXPECT_EQ(CountingEffect::alive, 0);
    EXPECT_FLOAT_EQ(tool->GetPower().value, 0.0f);
    // The registry is a local of this test, so the context must let go of its address before the
    // body ends.
    GetEngineContext().toolEffectRegistry = nullptr;
}

TEST_F(ToolTest, ListsDropDuplicateIdsAndBindRoomTools) {
    TToolList list;
    LoadTools(list, Xml(R"(<room><tools><tool id="key" maxclicks="2"/><tool id="rope"/><tool id="key" maxclicks="9"/>
                           <tool id="net" type="ghostcatcher"/></tools></room>)"),
              true, "hall");
    // Four records give three tools: the first key wins, so its maxclicks stays 2 and not 9.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(FindToolById(list, "key")->maxClicks, 2);
    EXPECT_EQ(FindToolById(list, "Key"), nullptr);
    EXPECT_TRUE(list[1]->roomBound);
    EXPECT_EQ(list[1]->ownerRoom, "hall");
    // Loading again adds to the list. The false argument leaves gem unbound, so room-only calls
    // below pass it over.
    LoadTools(list, Xml(R"(<room><tools><tool id="gem"/></tools></room>)"), false, "");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_FALSE(list[3]->roomBound);
    LoadTools(list, Xml(R"(<room/>)"), false, "");
    EXPECT_EQ(list.size(), 4u);

    // Room-only loading touches the room's tools; an unnamed room loads none.
    const int32_t before = GetEngineContext().loadedTools;
    LoadToolTextures(list, true, "");
    EXPECT_EQ(GetEngineContext().loadedTools, before);
    LoadToolTextures(list, true, "hall");
    // The three tools of the hall are counted and gem is not.
    EXPECT_EQ(GetEngineContext().loadedTools, before + 3);
    EXPECT_FALSE(list[3]->TexturesLoaded());
    // The hall's tools are loaded already, so this adds gem alone, and the repeated call adds
    // nothing: the total is 4.
    LoadToolTextures(list, false, "");
    LoadToolTextures(list, false, "");
    EXPECT_EQ(GetEngineContext().loadedTools, before + 4);
    UnloadToolTextures(list, true, "hall");
    EXPECT_EQ(GetEngineContext().loadedTools, before + 1);
    UnloadToolTextures(list, false, "");
    EXPECT_EQ(GetEngineContext().loadedTools, before);
}

TEST_F(ToolTest, TheStateSectionHoldsProgressAndSubtools) {
    auto tool = Load(R"(<tool id="amulet" maxclicks="4" subtools="a,a1,a2;b,b1,b2"/>)");
    tool->CollectPart("b");
    tool->currentPart = 1;
    tool->counterB = 7;
    TBufferBin buffer;
    tool->SaveState(buffer);
    // One byte, then five 32-bit numbers with the low byte first: 1, 1, 4, 0 and 7. The second is
    // the count of collected parts, the third maxClicks and the last counterB. One flag byte for
    // each subtool ends the section: a is not collected, b is.
    const std::vector<uint8_t> expected = {0, 1, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 1};
    EXPECT_EQ(buffer.Bytes(), expected);
    // maxclicks is left out here, so the 4 found after the load must come from the record and not
    // from the XML.
    auto back = Load(R"(<tool id="amulet" subtools="a,a1,a2;b,b1,b2"/>)");
    back->LoadState(buffer);
    EXPECT_EQ(back->collected, 1);
    EXPECT_EQ(back->maxClicks, 4);
    EXPECT_EQ(back->counterB, 7);
    EXPECT_FALSE(back->GetSubtools()[0].collected);
    EXPECT_TRUE(back->GetSubtools()[1].collected);
}

// A damaged state section: the count of collected parts at either end of its range.
TEST_F(ToolTest, ACollectedCountAtTheEndsOfItsRangeRestoresSafely) {
    for (const uint32_t stored : {0x80000000u, 0x7FFFFFFFu}) {
        SCOPED_TRACE(stored);
        TBufferBin buffer;
        buffer.WriteByte(0);
        buffer.WriteU32(0);
        buffer.WriteU32(stored);
        // Fills the remaining three numbers of the section. The tool has no subtools, so no flag
        // bytes follow.
        for (int i = 0; i < 3; ++i) buffer.WriteU32(1);
        auto tool = Load(R"(<tool id="key" folder="key" imginv="/a,/b" parts="2"/>)");
        tool->LoadState(buffer);
        // Read as a signed number, 0x80000000 is negative and is restored as 0. The largest
        // positive value is kept.
        EXPECT_EQ(tool->collected, stored == 0x80000000u ? 0 : 0x7FFFFFFF);
        // There are two inventory pictures, so the count must be brought into range before it
        // chooses one.
        EXPECT_NE(tool->GetInventoryImage(""), nullptr);
        // Looking one part ahead of the largest count must not wrap round to a negative number.
        // From 0, one more part is still short of the two needed.
        EXPECT_EQ(tool->WillBeUsable(), stored != 0x80000000u);
        tool->CollectPart("");
        // Collecting takes 0 to 1, and at the top of the range the count must not wrap below zero.
        EXPECT_GE(tool->collected, 1);
    }
}
