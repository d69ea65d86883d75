// The state records of a space and its objects: their bytes, a byte-equal round trip
// through a freshly loaded copy of the room, and records that fail their checks.

#include <algorithm>

#include "data/buffer.h"
#include "scene/effector.h"
#include "scene/game_space.h"
#include "scene/objects/object.h"
#include "scene/trajectory_effector.h"
#include "scene_fixture.h"
#include "scene_recorder.h"

namespace {

// Handles state records as plain byte vectors: Record and Save take them out of an object or a
// space, Buffer makes them loadable again. In between a test can compare, cut or damage them.
class SceneStateTest : public SceneTest {
protected:
    // Loads the room text as a room loads its file.
    void Build(TGameSpace& space, const std::string& text) {
        TiXmlElement* root = Xml(text);
        // A room text may lack this element, as one below does, and then a null pointer is passed
        // on.
        space.LoadAttributes(root->FirstChildElement("Common"));
        space.LoadObjects(root->FirstChildElement("Objects"), nullptr);
        // Takes the root, because the effector elements stand beside the Objects element and not
        // inside it. Binding comes after both loads, since it joins objects and effectors by name.
        space.LoadEffectors(root);
        space.BindEffectors();
        space.SetObjectsListener(&space);
    }
    std::unique_ptr<TObject> Object(const std::string& attributes) {
        auto object = std::make_unique<TObject>();
        object->LoadFromXml(Xml("<object " + attributes + "/>"), "");
        return object;
    }
    static std::vector<uint8_t> Record(TObject& object) {
        TBufferBin buffer;
        object.SaveState(buffer);
        return buffer.Bytes();
    }
    static TBufferBin Buffer(const std::vector<uint8_t>& bytes) {
        TBufferBin buffer;
        for (uint8_t b : bytes) buffer.WriteByte(b);
        return buffer;
    }
    static std::vector<uint8_t> Save(TGameSpace& space) {
        TBufferBin buffer;
        space.SaveState(buffer);
        return buffer.Bytes();
    }
    // The log grows through the whole test, so each check looks for a text that no earlier step
    // has written.
    std::string Log() { return Box().ReadFile("Quorvane/Lumovex1/log.txt"); }
};

// Effectors of every kind that saves keys, nested objects, tool entries and a moveable one.
const char* const kRoom = R"(<Room><Common name="study"/><Objects>
    <object id="desk" x="10" y="20" w="100" h="50" cob="1" tools="key;lamp,false" uac="drawer">
      <object id="drawer" x="15" y="30" w="40" h="10" cob="1" v="0" maxclicks="2">
        <object id="letter" cob="1" w="5" h="5" toolsae="seal,true"/>
      </object>
    </object>
    <object id="clock" x="300" y="40" w="30" h="30" cob="1" effector="tick" hint="a,b,c"/>
    <object id="cat" x="500" y="100" w="60" h="40" cob="1" moveable="1" effector="wander"/>
    <object id="fly" w="4" h="4" cob="1" effector="buzz"/>
  </Objects>
  <effector name="tick" loop="-1"><key id="a" time="0" value="0"/><key id="a" time="1" value="1.5"/>
    <repeater stime="0.5" time="3"/></effector>
  <effector name="wander" type="random" tracks="x,y" minmax="-5,5;-5,5" changes="2" dt="0.4" tbc="0.2" relative="1"/>
  <effector name="buzz" type="shake"/>
</Room>)";

}  // namespace

TEST_F(SceneStateTest, APlainObjectWritesItsBaseRecordByteForByte) {
    auto plain = Object("");
    // After the visible flag comes the alpha in thousandths, low byte first: 1.0 is 1000, or E8 03
    // 00 00. The two counters start at -1, which makes the four FF bytes.
    EXPECT_EQ(Record(*plain), (std::vector<uint8_t>{0x01, 0xE8, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                    0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00}));

    // Every field in its place.
    auto full = Object(R"(v="0" a="0.5" l="1" drawtype="4" active="1" tools="a;b" toolsae="c,true")");
    full->toolApplied = true;
    full->solved = true;
    full->clickCounter = 300;
    full->toolClickCounter = 70000;
    full->hintRotation = 0x0102;
    full->spareCounter = 0x0304;
    full->ToolEntries()[1].used = true;
    full->EventToolEntries()[0].used = true;
    // The 21 base bytes come first: 300 is 2C 01, and 70000 keeps its low 16 bits, 4464, as 70 11.
    // The last three bytes are used flags, for a and b from tools and then for c from toolsae.
    EXPECT_EQ(Record(*full), (std::vector<uint8_t>{0x00, 0xF4, 0x01, 0x00, 0x00, 0x01, 0x01, 0x01, 0x04, 0x00, 0x00,
                                                   0x00, 0x2C, 0x01, 0x70, 0x11, 0x01, 0x02, 0x01, 0x04, 0x03, 0x00,
                                                   0x01, 0x01}));
    // The record holds used flags by position and no tool names, so the target needs the same
    // lists. Its other fields stay at their defaults, so the values checked below can only come
    // from the record.
    auto back = Object(R"(tools="a;b" toolsae="c,true")");
    TBufferBin record = Buffer(Record(*full));
    EXPECT_TRUE(back->RestoreWholeState(record));
    EXPECT_FALSE(back->IsVisible());
    EXPECT_FLOAT_EQ(back->GetAlpha(), 0.5f);
    EXPECT_TRUE(back->IsLocked());
    EXPECT_TRUE(back->IsSolved());
    EXPECT_TRUE(back->toolApplied);
    EXPECT_EQ(back->drawType, 4);
    EXPECT_EQ(back->clickCounter, 300);
    EXPECT_EQ(back->toolClickCounter, 4464);  // the low 16 bits of 70000
    EXPECT_TRUE(back->IsActive());
    EXPECT_EQ(back->hintRotation, 0x0102);
    EXPECT_FALSE(back->GetToolEntries()[0].used);
    EXPECT_TRUE(back->GetToolEntries()[1].used);
    EXPECT_TRUE(back->GetEventToolEntries()[0].used);
}

TEST_F(SceneStateTest, PositionsAndUsedUpCountersFollowTheirRules) {
    // Only objects with an effector name or "moveable" carry their position.
    auto walker = Object(R"(moveable="1" x="12.3456" y="-4")");
    const std::vector<uint8_t> bytes = Record(*walker);
    // The position puts eight bytes in front of the 21 of the base record.
    ASSERT_EQ(bytes.size(), 29u);
    // The position is cut to thousandths, not rounded: 12.3456 is stored as 12345. Two bytes are
    // enough to compare here, because the value is below 65536.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 12345);
    auto moved = Object(R"(moveable="1")");
    TBufferBin record = Buffer(bytes);
    EXPECT_TRUE(moved->RestoreWholeState(record));
    EXPECT_FLOAT_EQ(moved->GetBaseX(), 12.345f);
    EXPECT_FLOAT_EQ(moved->GetBaseY(), -4.0f);
    EXPECT_EQ(Record(*Object(R"(effector="e")")).size(), 29u);
    EXPECT_EQ(Record(*Object(R"(x="5")")).size(), 21u);

    // A click counter has 16 bits in the record, so "used up without a limit" travels as the mark
    // 9999. The last row shows that a count above its limit is not clamped: 300 of 3 stays 300.
    const struct {
        int32_t counter;
        int32_t limit;
        int32_t back;
    } counters[] = {
        {-1, kUnlimitedClicks, -1},
        {kUnlimitedClicks, kUnlimitedClicks, kUnlimitedClicks},  // used up: stored as 9999
        {9999, kUnlimitedClicks, kUnlimitedClicks},
        {9999, 20000, 9999},  // under a real limit 9999 is only a count
        {300, 3, 300},
    };
    for (const auto& c : counters) {
        auto object = Object("");
        object->clickLimit = c.limit;
        object->clickCounter = c.counter;
        auto copy = Object("");
        // The limit is not in the record, so the copy gets it by hand. Restoring needs it to tell
        // the mark 9999 from a real count.
        copy->clickLimit = c.limit;
        TBufferBin saved = Buffer(Record(*object));
        copy->RestoreWholeState(saved);
        EXPECT_EQ(copy->clickCounter, c.back) << c.counter << " of " << c.limit;
    }
}

TEST_F(SceneStateTest, ChildRecordsFollowTheParentsToolBytesAndAHidingPathSavesItsObjectHidden) {
    TGameSpace space;
    Build(space, R"(<Room><Objects>
        <object id="box" tools="a;b;c"><object id="lid"/></object>
        <object id="bird" effector="path"/></Objects>
      <effector name="path" type="trajectory" trajfile="ellipse" elipsew="100" elipseh="50" time="5"/></Room>)");
    TObject* box = space.FindObject("box");
    box->ToolEntries()[2].used = true;
    box->FindChildById("lid")->SetVisible(false);
    const std::vector<uint8_t> bytes = Record(*box);
    // The box has 21 base bytes and three used flags, and the lid's 21 follow. The third flag is
    // therefore byte 23 and the lid begins at byte 24.
    ASSERT_EQ(bytes.size(), 21u + 3u + 21u);
    EXPECT_EQ(bytes[23], 1);
    EXPECT_EQ(bytes[24], 0);  // the lid's visible flag

    TObject* bird = space.FindObject("bird");
    // Half a second into a path of five, so the mover is still running when the record is taken.
    space.Update(0.5f);
    ASSERT_TRUE(dynamic_cast<TTrajectoryEffector*>(bird->GetBoundEffector())->GetMover().IsRunning());
    EXPECT_TRUE(bird->IsVisible());
    // An effector name puts the position first, so the visible flag is byte 8. It is saved as 0
    // although the bird itself answers visible.
    EXPECT_EQ(Record(*bird)[8], 0);
}

TEST_F(SceneStateTest, TheSpaceRecordFramesItsEffectorsAndObjects) {
    // Without objects and effectors the record shows the space's own fields alone.
    TGameSpace empty;
    empty.SetSpaceName("hall");
    empty.AddTime(12.3456f);
    empty.UseHint();
    const std::vector<uint8_t> bytes = Save(empty);
    // The id, the two flags, an empty text, the time and two tween records: no more.
    ASSERT_EQ(bytes.size(), 2u + 4u + 1u + 1u + 2u + 4u + 2u * 24u);
    // The time follows 2 + 4 + 1 + 1 + 2 bytes and is kept in thousandths, cut like a position:
    // 12.3456 becomes 12345.
    EXPECT_EQ(bytes[10] | bytes[11] << 8, 12345);
    TGameSpace back;
    back.SetSpaceName("hall");
    TBufferBin buffer = Buffer(bytes);
    back.LoadState(buffer);
    EXPECT_FLOAT_EQ(back.GetPlayedTime(), 12.345f);
    EXPECT_TRUE(back.IsHintUsed());

    TGameSpace late;
    // The stored time is signed. Loading also replaces the 12.345 already there rather than adding
    // to it.
    late.AddTime(-3.5f);
    TBufferBin negative = Buffer(Save(late));
    back.LoadState(negative);
    EXPECT_FLOAT_EQ(back.GetPlayedTime(), -3.5f);
}

TEST_F(SceneStateTest, ASavedRoomRestoredIntoAFreshLoadSavesTheSameBytes) {
    TGameSpace played;
    Build(played, kRoom);
    played.SetSpaceName("study");
    // Inside the desk, which starts at y 20, but above its drawer, which starts at y 30. The click
    // takes the desk's tools, which marks the key as used.
    TSceneMouseEvent click = MouseAt(20, 25);
    played.OnClick(click);
    played.FindObject("drawer")->SetVisible(true);
    played.FindObject("drawer")->clickCounter = 1;
    played.FindObject("letter")->EventToolEntries()[0].used = true;
    std::string hint;
    // Asking for the text moves the clock's hint rotation from 0 to 1, one more value that a fresh
    // room does not have.
    played.FindObject("clock")->GetHintText(hint, click);
    played.OffsetXTween().Start(0.0f, 40.0f, 2.0f, true);
    // 25 steps of 0.04 make one second, so the tween of two seconds is saved halfway and the
    // effectors have left their starting state.
    for (int i = 0; i < 25; ++i) {
        played.Update(0.04f);
        played.AddTime(0.04f);
    }
    // Stopped after the last update, so the record also covers an effector that is not running.
    played.FindObject("fly")->StopEffector();
    const std::vector<uint8_t> first = Save(played);

    TGameSpace fresh;
    Build(fresh, kRoom);
    fresh.SetSpaceName("study");
    // Without this the comparison below would prove nothing: a fresh room must first save
    // different bytes.
    ASSERT_NE(Save(fresh), first);
    TBufferBin buffer = Buffer(first);
    fresh.LoadState(buffer);
    // Comparing the bytes covers every saved field at once. No update may come between loading and
    // saving, since it would move the tween and the effectors on.
    EXPECT_EQ(Save(fresh), first);

    // The draw offset comes from the tween, and the objects have their state back.
    EXPECT_FLOAT_EQ(fresh.GetOffsetX(), played.OffsetXTween().value);
    EXPECT_TRUE(fresh.FindObject("desk")->GetToolEntries()[0].used);
    EXPECT_EQ(fresh.FindObject("drawer")->clickCounter, 1);
    EXPECT_EQ(fresh.FindObject("clock")->hintRotation, 1);
    // Positions are saved in thousandths, so they come back only to within that step.
    EXPECT_NEAR(fresh.FindObject("cat")->GetBaseX(), played.FindObject("cat")->GetBaseX(), 0.001f);
    // No line about the scene state means that no record was refused on the way.
    EXPECT_EQ(Log().find("scene state"), std::string::npos);
}

TEST_F(SceneStateTest, ARecordThatFailsItsCheckOrDoesNotFitRestoresNothingOfItsObject) {
    TGameSpace played;
    Build(played, kRoom);
    // The visible flag serves as the marker in all the cases below: a restored top-level object is
    // hidden, and one whose record was refused stays visible as loaded.
    for (const auto& object : played.GetObjects()) object->SetVisible(false);
    played.GetEffector(0)->Stop();
    const std::vector<uint8_t> saved = Save(played);

    // One flipped byte inside the desk's record (the first object record): the desk and
    // its children keep their state, the others are restored.
    TGameSpace fresh;
    Build(fresh, kRoom);
    std::vector<uint8_t> damaged = saved;
    const std::vector<uint8_t> desk = Record(*played.FindObject("desk"));
    // An object writes the same bytes alone as inside its space, so its own record can be searched
    // for in the whole save.
    const auto at = std::search(damaged.begin(), damaged.end(), desk.begin(), desk.end());
    ASSERT_NE(at, damaged.end());
    *at ^= 0x01;
    TBufferBin buffer = Buffer(damaged);
    fresh.LoadState(buffer);
    EXPECT_TRUE(fresh.FindObject("desk")->IsVisible());
    EXPECT_FALSE(fresh.FindObject("clock")->IsVisible());
    // The effectors have their own records, so the desk's damage does not keep the stop from being
    // restored.
    EXPECT_FALSE(fresh.GetEffector(0)->IsPlaying());
    // The log line is needed beside the visibility check: the desk's first byte is its visible
    // flag, and the flip turns 0 into 1, so the desk would look visible either way.
    EXPECT_NE(Log().find("scene state: the record of study.desk fails its length or check value"), std::string::npos);

    // A room file that gained a tool entry: the desk's record is a byte short for it.
    std::string changed = kRoom;
    // 22 is the length of the replaced attribute, tools="key;lamp,false", with its quotes.
    // Changing that text means changing the number.
    changed.replace(changed.find("tools=\"key;lamp,false\""), 22, "tools=\"key;lamp,false;rope\"");
    TGameSpace edited;
    Build(edited, changed);
    // The undamaged bytes again: their check value holds, so what fails now is the fit with three
    // tool entries instead of two.
    TBufferBin again = Buffer(saved);
    edited.LoadState(again);
    EXPECT_TRUE(edited.FindObject("desk")->IsVisible());
    EXPECT_FALSE(edited.FindObject("drawer")->IsVisible());  // as the room file has it
    EXPECT_FALSE(edited.FindObject("clock")->IsVisible());
    EXPECT_NE(Log().find("the record of study.desk does not fit the object"), std::string::npos);

    // A buffer that ends inside the space's own fields restores nothing at all.
    TGameSpace cut;
    Build(cut, kRoom);
    // Gives the space a time that the saved room does not have, so an overwritten value would
    // show.
    cut.AddTime(1.0f);
    // The played time begins at byte 10 at the earliest, so nine bytes end before it.
    TBufferBin shortened = Buffer(std::vector<uint8_t>(saved.begin(), saved.begin() + 9));
    cut.LoadState(shortened);
    EXPECT_FLOAT_EQ(cut.GetPlayedTime(), 1.0f);
    EXPECT_TRUE(cut.FindObject("clock")->IsVisible());
    EXPECT_NE(Log().find("scene state: the record of study ends early"), std::string::npos);

    // One that ends among the object records restores the objects it holds whole.
    TGameSpace half;
    Build(half, kRoom);
    const std::vector<uint8_t> clock = Record(*played.FindObject("clock"));
    const auto clockAt = std::search(saved.begin(), saved.end(), clock.begin(), clock.end());
    // Ends three bytes into the clock's record. The desk's record lies whole before the cut and
    // the cat's lies behind it.
    TBufferBin partial = Buffer(std::vector<uint8_t>(saved.begin(), clockAt + 3));
    half.LoadState(partial);
    EXPECT_FALSE(half.FindObject("desk")->IsVisible());
    // The three bytes that are there must not be applied: a record counts whole or not at all.
    EXPECT_TRUE(half.FindObject("clock")->IsVisible());
    EXPECT_TRUE(half.FindObject("cat")->IsVisible());
}
