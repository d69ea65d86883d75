// The table that reads a scene-object class's own attributes: texts, flags, whole numbers
// and fractions by name or alias, the defaults, and fields that keep their value.

#include "scene/objects/object_attributes.h"
#include "scene_fixture.h"

namespace {

struct TRecord {
    std::string text = "before";
    std::string aliased = "before";
    bool flag = false;
    int32_t count = -7;
    int32_t kept = 42;
    float time = -1.0f;
    std::string keptText = "kept";
};

const TObjectAttr<TRecord> kTable[] = {
    {"text", "", "none", &TRecord::text},
    {"aliased", "al", "none", &TRecord::aliased},
    {"flag", "f", true, &TRecord::flag},
    {"count", "", 3, &TRecord::count},
    {"kept", "", kKeepValue, &TRecord::kept},
    {"time", "t", 0.25f, &TRecord::time},
    {"keptText", "", kKeepValue, &TRecord::keptText},
};

class ObjectAttributesTest : public SceneTest {
protected:
    TRecord Read(const std::string& attributes) {
        TRecord record;
        ReadObjectAttributes(Xml("<object " + attributes + "/>"), record, kTable);
        return record;
    }
};

}  // namespace

TEST_F(ObjectAttributesTest, MissingAttributesTakeTheDefaultsOrKeepTheField) {
    const TRecord r = Read("");
    EXPECT_EQ(r.text, "none");
    EXPECT_EQ(r.aliased, "none");
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.kept, 42);
    EXPECT_FLOAT_EQ(r.time, 0.25f);
    EXPECT_EQ(r.keptText, "kept");
    // A missing element reads as one without attributes.
    TRecord none;
    ReadObjectAttributes(nullptr, none, kTable);
    EXPECT_EQ(none.text, "none");
    EXPECT_EQ(none.kept, 42);
}

TEST_F(ObjectAttributesTest, TextsArePresentEvenEmptyAndNumbersFallBackWhenEmpty) {
    TRecord r = Read(R"(text="" aliased="" flag="" count="" time="" kept="" keptText="")");
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.aliased, "");
    EXPECT_EQ(r.keptText, "");
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.kept, 42);
    EXPECT_FLOAT_EQ(r.time, 0.25f);

    // The alias stands in for a missing name, and for an empty one where it is a number.
    r = Read(R"(al="by alias" f="0" flag="" t="1.5" kept="10+5")");
    EXPECT_EQ(r.aliased, "by alias");
    EXPECT_FALSE(r.flag);
    EXPECT_FLOAT_EQ(r.time, 1.5f);
    EXPECT_EQ(r.kept, 15);
    r = Read(R"(aliased="own" al="by alias" flag="true" f="0" count="9-2")");
    EXPECT_EQ(r.aliased, "own");
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.count, 7);
    // Flags are "1" and "true" only.
    EXPECT_FALSE(Read(R"(flag="yes")").flag);
    EXPECT_TRUE(Read(R"(flag="1")").flag);
}
