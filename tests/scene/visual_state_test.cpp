// What each animated object appends to its base record, byte for byte, and that each one
// reads back exactly what it wrote.

#include "visual_fixture.h"

namespace {

class VisualStateTest : public VisualObjectTest {};

// Bytes of a plain, visible, unlocked object with unused counters: 21, 8 more with its
// position.
constexpr size_t kBaseRecord = 21;

}  // namespace

TEST_F(VisualStateTest, EachClassAppendsItsFieldsInOrderAfterTheBaseRecord) {
    const struct {
        const char* object;
        // What happens before the record is taken: "a" activates, "u" runs a quarter second.
        const char* steps;
        bool savesPosition;
        std::vector<uint8_t> tail;
    } cases[] = {
        // The strip: playing, time in frame, frame, loops done, loop count.
        {R"(type="cadrobj" w="8" h="8" tw="32" th="8" frames="4" speed="1")", "a", false,
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        // Then the time left, 1.75 s.
        {R"(type="doublescorecounter" w="8" h="8" tw="32" th="8" frames="4" speed="1" time="2")", "au", false,
         {1, 0xFA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xD6, 0x06, 0, 0}},
        {R"(type="asterix")", "a", false, {1}},
        // The fade's value 0.2, towards the full alpha, running.
        {R"(type="focuser" a="0.8" time="1")", "au", false, {0xC8, 0, 0, 0, 1, 1}},
        {R"(type="particle")", "a", false, {1}},
        {R"(type="rotator" turns="1" time="2")", "au", false, {1}},
        {R"(type="udflex")", "", true, {}},
        {R"(type="seq_show")", "a", false, {}},
        {R"(type="switcher" names="a;b")", "a", false, {}},
        {R"(type="cloud" rect="0,0,10,10")", "u", false, {}},
        {R"(type="uv_obj")", "u", false, {}},
        {R"(type="uvspin_obj")", "u", false, {}},
        {R"(type="light_obj")", "u", false, {}},
        {R"(type="delay_loops_sound" delays="1")", "a", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        space.Reset(true);
        TObject* object = Load<TObject>(std::string("<object ") + c.object + "/>");
        for (const char* step = c.steps; *step != '\0'; ++step) {
            if (*step == 'a') object->Activate();
            if (*step == 'u') space.Update(0.25f);
        }
        const std::vector<uint8_t> record = Record(*object);
        const size_t base = kBaseRecord + (c.savesPosition ? 8 : 0);
        ASSERT_EQ(record.size(), base + c.tail.size());
        EXPECT_EQ(std::vector<uint8_t>(record.begin() + static_cast<long>(base), record.end()), c.tail);
        // Read back whole.
        ASSERT_TRUE(Restore(*object, record));
    }
}

TEST_F(VisualStateTest, ChildFramesSegmentsAndTheLineMoverKeepTheirFieldsAfterTheBaseRecord) {
    // The child shown comes after the children's own records.
    TObject* items = Load<TObject>(R"(<object type="cadritemsobj" speed="0.25"><object/><object/></object>)");
    items->Activate();
    space.Update(0.25f);
    std::vector<uint8_t> record = Record(*items);
    ASSERT_EQ(record.size(), 3 * kBaseRecord + 4);
    EXPECT_EQ(std::vector<uint8_t>(record.end() - 4, record.end()), (std::vector<uint8_t>{1, 0, 0, 0}));

    EXPECT_TRUE(Restore(*items, record));

    // Segment index (int16), playing, moving, waiting, active.
    TObject* anim = Load<TObject>(R"(<object type="anim" test="1"><movedat pause="5"/></object>)");
    record = Record(*anim);
    ASSERT_EQ(record.size(), kBaseRecord + 6);
    EXPECT_EQ(std::vector<uint8_t>(record.end() - 6, record.end()), (std::vector<uint8_t>{0, 0, 0, 0, 1, 1}));
    EXPECT_TRUE(Restore(*anim, record));
    // The line mover: its position, the same six, then its point tween's 54 bytes.
    TObject* mover = Load<TObject>(R"(<object type="animlinemover" test="1"><movedat pause="5"/></object>)");
    record = Record(*mover);
    ASSERT_EQ(record.size(), kBaseRecord + 8 + 6 + 54);
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 29, record.begin() + 35), (std::vector<uint8_t>{0, 0, 0, 0, 1, 1}));
    EXPECT_TRUE(Restore(*mover, record));
}
