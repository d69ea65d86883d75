/*
 * Covers the XML helpers from the text of one attribute up to whole files: sums in number
 * attributes, alternative names, colours, lists, the bounds put on numbers, and loading through
 * the file layer. The attribute tests parse literals and need no files; the loading tests write
 * files into a sandbox and also read the log back. A load can fill a caller's document, put a new
 * one into a caller's slot, or use the shared one in the global context. An element belongs to its
 * document, so its pointer must not be used after that document is gone.
 */
#include "data/xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/environment.h"
#include "core/global_context.h"
#include "core/log.h"
#include "support/sandbox.h"

using testsupport::SandboxTest;

namespace {

// An element parsed from one line of XML, kept alive by its own document.
class Element {
public:
    // Parse errors are not checked here: a malformed literal shows up only as a null or incomplete
    // root, and the getters then answer with their defaults.
    explicit Element(const std::string& xml) {
        mDoc.Parse(xml.c_str());
        mElement = mDoc.RootElement();
    }
    const TiXmlElement* operator->() const { return mElement; }
    // This conversion lets an Element be passed straight to the getters, which take a pointer.
    operator const TiXmlElement*() const { return mElement; }

private:
    TiXmlDocument mDoc;
    // Points into mDoc, so a copied Element would refer to the tree of the one it was copied from.
    const TiXmlElement* mElement = nullptr;
};

// The tolerance allows for rounded expectations: 128 / 255 is 0.50196 and is written as 0.502.
void ExpectColor(const TColor4f& c, float r, float g, float b, float a, const std::string& what) {
    EXPECT_NEAR(c.r, r, 0.001f) << what;
    EXPECT_NEAR(c.g, g, 0.001f) << what;
    EXPECT_NEAR(c.b, b, 0.001f) << what;
    EXPECT_NEAR(c.a, a, 0.001f) << what;
}

}  // namespace

TEST(XmlExpr, IntAndFloatExpressionTable) {
    struct Case {
        const char* text;
        int32_t asInt;
        float asFloat;
    };
    // Only two numbers take part in a sum: "1+2+3" gives 4, from the first and the last. A minus
    // inside the text is an operator even after an e, so "1e-5" is 1 - 5 = -4, while "1e3" is 1 as
    // an integer and 1000 as a float. Integer results stop at the 32-bit limits instead of
    // wrapping.
    const Case cases[] = {
        {"12", 12, 12.0f},        {"1+2+3", 4, 4.0f},      {"-5", -5, -5.0f},
        {"10-3", 7, 7.0f},        {"-10-3", -13, -13.0f},  {"5+-2", 3, 3.0f},
        {"+7", 7, 7.0f},          {" 4 + 1", 5, 5.0f},     {"abc", 0, 0.0f},
        {"2.5+0.25", 2, 2.75f},   {"1e-5", -4, -4.0f},      {"1e3", 1, 1000.0f},
        {"", 0, 0.0f},            {"3-", 3, 3.0f},         {"99999999999+1", INT32_MAX, 1e11f},
        {"-2147483648-1", INT32_MIN, -2147483649.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EvalIntExpr(c.text), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(EvalFloatExpr(c.text), c.asFloat) << c.text;
    }
}

TEST(XmlAttr, TextChoiceWithAlternativeNames) {
    const Element e(R"(<e empty="" zero="0" seven="7" t="true" one="1" T="TRUE" yes="yes" s="x"/>)");
    // The alternative name is used when the first attribute is missing or empty. A "0" is a real
    // value and wins over it, as the next check shows.
    EXPECT_EQ(XmlAttrInt(e, "empty", 1, "seven"), 7);
    EXPECT_EQ(XmlAttrInt(e, "zero", 1, "seven"), 0);
    EXPECT_EQ(XmlAttrInt(e, "missing", 1, "seven"), 7);
    EXPECT_EQ(XmlAttrInt(e, "missing", 1, "gone"), 1);
    EXPECT_EQ(XmlAttrInt(e, "empty", 1), 1);
    EXPECT_EQ(XmlAttrUnsigned(e, "seven", 3u), 7u);

    // For strings an empty attribute is a value of its own; the default is for a missing one. The
    // number getters treat both alike.
    EXPECT_EQ(XmlAttrString(e, "empty", "def"), "");
    EXPECT_EQ(XmlAttrString(e, "missing", "def"), "def");
    std::string out;
    XmlAttrStringRef(e, "s", "def", out);
    EXPECT_EQ(out, "x");

    EXPECT_TRUE(XmlAttrBool(e, "t", false));
    EXPECT_TRUE(XmlAttrBool(e, "one", false));
    // Only the default for a missing attribute is true here: "TRUE", "yes" and "0" are present and
    // read as false, so the text has to be "true" or "1". Attribute names differ by case too,
    // since t and T are two attributes.
    EXPECT_FALSE(XmlAttrBool(e, "T", true));
    EXPECT_FALSE(XmlAttrBool(e, "yes", true));
    EXPECT_FALSE(XmlAttrBool(e, "zero", true));
    EXPECT_TRUE(XmlAttrBool(e, "missing", true));
    EXPECT_TRUE(XmlAttrBool(e, "empty", false, "t"));

    EXPECT_FLOAT_EQ(XmlAttrFloat(e, "missing", 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(XmlAttrFloat(e, "empty", 1.5f, "seven"), 7.0f);

    // Every getter answers its default for a null element.
    const TiXmlElement* none = nullptr;
    EXPECT_EQ(XmlAttrInt(none, "a", 4, "b"), 4);
    EXPECT_EQ(XmlAttrString(none, "a", "d"), "d");
    EXPECT_TRUE(XmlAttrBool(none, "a", true));
    EXPECT_FLOAT_EQ(XmlAttrFloat(none, "a", 2.0f), 2.0f);
    EXPECT_EQ(XmlAttrIntOrFraction(none, "a", 100, 9), 9);
    ExpectColor(XmlAttrColor(none, "c", TColor4f{0.1f, 0.2f, 0.3f, 0.4f}), 0.1f, 0.2f, 0.3f, 0.4f, "null");
}

TEST(XmlAttr, FloatsAndFractions) {
    const Element e(R"(<e exp="1e-5" sum="2.5+0.25" half="0.5" onehalf="1.5" quarter="0.25" three="3" neg="-0.5"/>)");
    EXPECT_FLOAT_EQ(XmlAttrFloat(e, "exp", 0.0f), -4.0f);
    EXPECT_FLOAT_EQ(XmlAttrFloat(e, "sum", 0.0f), 2.75f);
    // With a fraction in the text, only the part behind the point is multiplied by the total: 0.5
    // and 1.5 of 40 both give 20. The result is rounded, so 0.25 of 10, which is 2.5, gives 3. A
    // whole number such as "3" is taken as it is, whatever the total.
    EXPECT_EQ(XmlAttrIntOrFraction(e, "half", 40, 0), 20);
    EXPECT_EQ(XmlAttrIntOrFraction(e, "onehalf", 40, 0), 20);
    EXPECT_EQ(XmlAttrIntOrFraction(e, "quarter", 10, 0), 3);
    EXPECT_EQ(XmlAttrIntOrFraction(e, "three", 10, 0), 3);
    EXPECT_EQ(XmlAttrIntOrFraction(e, "missing", 10, 8), 8);
    EXPECT_EQ(XmlAttrIntOrFraction(e, "neg", 40, 0), -20);
}

TEST(XmlAttr, ColorsAndFourIntegers) {
    const Element e(
        R"(<e rgba="255.0.0.128" six="FF0000" argb="80FF0000" zeroalpha="00FF0000" two="1.0" )"
        R"(big="510.0.0.255" word="red" empty=""/>)");
    const TColor4f def{0.25f, 0.25f, 0.25f, 0.25f};
    // Four numbers split by points are red, green, blue and alpha, each divided by 255.
    ExpectColor(XmlAttrColor(e, "rgba", def), 1.0f, 0.0f, 0.0f, 0.502f, "rgba");
    ExpectColor(XmlAttrColor(e, "six", def), 1.0f, 0.0f, 0.0f, 1.0f, "six");
    // In the eight-digit form alpha comes first: 0x80 is 128, or 0.502.
    ExpectColor(XmlAttrColor(e, "argb", def), 1.0f, 0.0f, 0.0f, 0.502f, "argb");
    // An alpha of 00 in the hexadecimal form counts as opaque.
    ExpectColor(XmlAttrColor(e, "zeroalpha", def), 1.0f, 0.0f, 0.0f, 1.0f, "zeroalpha");
    // Two numbers are too few for the dotted form, so the text is read as hexadecimal up to the
    // point: 0x1 is a blue of 1 / 255, with alpha taken as opaque.
    ExpectColor(XmlAttrColor(e, "two", def), 0.0f, 0.0f, 0.0039f, 1.0f, "two");
    // Parts above 255 are not cut to 1: 510 / 255 gives 2.
    ExpectColor(XmlAttrColor(e, "big", def), 2.0f, 0.0f, 0.0f, 1.0f, "big");
    // The letter r is no hexadecimal digit, so nothing can be read and the default is used.
    ExpectColor(XmlAttrColor(e, "word", def), 0.25f, 0.25f, 0.25f, 0.25f, "word");
    ExpectColor(XmlAttrColor(e, "empty", def), 0.25f, 0.25f, 0.25f, 0.25f, "empty");
    ExpectColor(XmlAttrColor(e, "missing", def), 0.25f, 0.25f, 0.25f, 0.25f, "missing");

    int32_t four[4] = {-1, -1, -1, -1};
    EXPECT_TRUE(XmlAttrInt4(four, ".", e, "rgba"));
    EXPECT_EQ(four[3], 128);
    int32_t partial[4] = {-1, -1, -1, -1};
    // A failed read still leaves what it got: the first two numbers are written, and the other
    // places keep their old -1. Callers must not use the array after false as if it were
    // unchanged.
    EXPECT_FALSE(XmlAttrInt4(partial, ".", e, "two"));
    EXPECT_EQ(partial[0], 1);
    EXPECT_EQ(partial[1], 0);
    EXPECT_EQ(partial[2], -1);
    int32_t untouched[4] = {5, 5, 5, 5};
    EXPECT_FALSE(XmlAttrInt4(untouched, ".", e, "empty"));
    EXPECT_EQ(untouched[0], 5);
}

TEST(XmlLists, PointsPairsFloatsAndSplits) {
    const Element e(
        R"(<e pts="10,20; 30+5,40" gaps="1,2;;3,4;" short="5;6,7" pairs="0.5,1.5;2-0.5,3" )"
        R"(floats="1.5; 2x ;;-3" empty="" words=" a ; ;b;"/>)");
    std::vector<TPoint> points = {{1, 1}};
    XmlPointList(e, "pts", points);
    ASSERT_EQ(points.size(), 3u);  // appended to what was there
    EXPECT_EQ(points[1].x, 10);
    EXPECT_EQ(points[1].y, 20);
    // Each coordinate is a sum of its own, so "30+5" gives 35.
    EXPECT_EQ(points[2].x, 35);
    EXPECT_EQ(points[2].y, 40);

    points.clear();
    XmlPointList(e, "empty", points);
    EXPECT_TRUE(points.empty());
    XmlPointList(e, "gaps", points);
    // Empty items between or after the separators add no point.
    EXPECT_EQ(points.size(), 2u);
    points.clear();
    XmlPointList(e, "short", points);  // an item without a comma is skipped
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, 6);

    std::vector<TFloatPair> pairs;
    XmlFloatPairList(e, "pairs", pairs);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_FLOAT_EQ(pairs[0].y, 1.5f);
    EXPECT_FLOAT_EQ(pairs[1].x, 1.5f);

    std::vector<float> floats;
    XmlFloatList(e, "floats", floats);
    // "2x" gives its leading 2, and the empty item between the two semicolons is dropped rather
    // than read as 0.
    EXPECT_EQ(floats, (std::vector<float>{1.5f, 2.0f, -3.0f}));

    std::vector<std::string> words = {"old"};
    // Unlike the point list above, which appends, the split replaces the old content, and a
    // missing attribute leaves an empty list.
    EXPECT_EQ(XmlAttrSplit(e, "words", ';', words), 2);
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(XmlAttrSplit(e, "missing", ';', words), 0);
    EXPECT_TRUE(words.empty());
}

// What a hostile description can write in any number: past the 32-bit range either way,
// not a number, infinite, or far beyond any screen.
TEST(XmlBounds, EveryNumberGetterKeepsItsValueInRange) {
    const Element e(
        R"(<e over="2147483648" under="-2147483649" nan="nan" inf="inf" ninf="-inf" huge="1e15" )"
        R"(sum="2147483647+2147483647" diff="-2147483647-2147483647" fine="-1366" frac="1366.5" )"
        R"(small="0.25"/>)");
    const float bound = static_cast<float>(kMaxCoordinate);
    struct Case {
        const char* name;
        int32_t asInt;
        float asFloat;  // the default, 7, when the value is not a number
    };
    // The integer and float readings differ where the text is no plain integer. "1e15" is 1 as an
    // integer, because the reading stops at the e, but as a float it is far out of range and gets
    // bounded. "nan" and "inf" have no digits and give the integer 0, while the float falls back
    // to the default. The row "sum" adds up to 4294967294, past 32 bits, and must still end at the
    // upper bound instead of wrapping to a negative number.
    const Case cases[] = {
        {"over", kMaxCoordinate, bound},       {"under", -kMaxCoordinate, -bound},
        {"nan", 0, 7.0f},                      {"inf", 0, 7.0f},
        {"ninf", 0, 7.0f},                     {"huge", 1, bound},
        {"sum", kMaxCoordinate, bound},        {"diff", -kMaxCoordinate, -bound},
        {"fine", -1366, -1366.0f},             {"frac", 1366, 1366.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XmlAttrInt(e, c.name, 7), c.asInt) << c.name;
        EXPECT_FLOAT_EQ(XmlAttrFloat(e, c.name, 7.0f), c.asFloat) << c.name;
    }
    // A range of the reader's own: factors, counts; the default is the caller's, unbounded.
    EXPECT_FLOAT_EQ(XmlAttrFloat(e, "huge", 1.0f, kXmlFactors), static_cast<float>(kMaxXmlFactor));
    EXPECT_FLOAT_EQ(XmlAttrFloat(e, "under", 1.0f, kXmlFactors), -static_cast<float>(kMaxXmlFactor));
    EXPECT_FLOAT_EQ(XmlAttrFloat(e, "nan", 1.0f, kXmlFactors), 1.0f);
    EXPECT_FLOAT_EQ(XmlAttrFloat(e, "small", 1.0f, kXmlFactors), 0.25f);
    // A range from XmlCountUpTo ends at the given count and begins at -1, not 0: a number far
    // below the range comes out as -1, so a negative text can still be told from zero.
    EXPECT_EQ(XmlAttrInt(e, "over", 3, XmlCountUpTo(100)), 100);
    EXPECT_EQ(XmlAttrInt(e, "under", 3, XmlCountUpTo(100)), -1);
    EXPECT_EQ(XmlAttrInt(e, "missing", INT32_MAX, XmlCountUpTo(100)), INT32_MAX);
    // A value found under the alternative name is bounded by the same range; only a default passes
    // as it is.
    EXPECT_EQ(XmlAttrInt(e, "missing", 3, XmlCountUpTo(100), "over"), 100);
    EXPECT_EQ(XmlAttrUnsigned(e, "over", 3u), static_cast<uint32_t>(kMaxCoordinate));

    // A fraction of the total, or the whole number bounded; not a number is the default.
    EXPECT_EQ(XmlAttrIntOrFraction(e, "over", 1366, 5), kMaxCoordinate);
    // "1e15" has no point, so it is read as an integer up to the e and gives 1, not a fraction and
    // not the bound.
    EXPECT_EQ(XmlAttrIntOrFraction(e, "huge", 1366, 5), 1);
    // The attribute is present, so the default 5 is not used: the text reads as 0, as it does in
    // XmlAttrInt.
    EXPECT_EQ(XmlAttrIntOrFraction(e, "nan", 1366, 5), 0);
    // Only the .5 counts: half of 1366 is 683.
    EXPECT_EQ(XmlAttrIntOrFraction(e, "frac", 1366, 5), 683);

    // The argument may be wider than 32 bits, so a value can be bounded before it is narrowed.
    EXPECT_EQ(BoundXmlInt(INT64_MAX), kMaxCoordinate);
    EXPECT_EQ(BoundXmlInt(-5, XmlCountUpTo(10)), -1);
    EXPECT_FLOAT_EQ(BoundXmlFloat(1e300, 2.0f), bound);
    // Infinity is no usable number and gives the second argument, whereas the finite 1e300 above
    // is pulled to the bound.
    EXPECT_FLOAT_EQ(BoundXmlFloat(-HUGE_VAL, 2.0f), 2.0f);
}

TEST(XmlBounds, ListsRectanglesAndColoursKeepTheirNumbersInRange) {
    const Element e(
        R"(<e pts="2147483648,-2147483649; 1e15,nan" pairs="nan,1e15;inf,-2147483649" )"
        R"(floats="nan;1e15;-inf;2.5" rect="2147483648.-2147483649.1366.-99999999999" )"
        R"(colour="-1.2147483648.255.0" poss="2147483648,-5" bad="1,x"/>)");
    std::vector<TPoint> points;
    XmlPointList(e, "pts", points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, kMaxCoordinate);
    EXPECT_EQ(points[0].y, -kMaxCoordinate);
    // Points are integers, so "1e15" gives 1 here, and "nan" gives 0 because a list has no default
    // to fall back on.
    EXPECT_EQ(points[1].x, 1);
    EXPECT_EQ(points[1].y, 0);

    const float bound = static_cast<float>(kMaxCoordinate);
    std::vector<TFloatPair> pairs;
    XmlFloatPairList(e, "pairs", pairs);
    ASSERT_EQ(pairs.size(), 2u);
    // In a float list "nan" and "inf" both become 0 and keep their place, so the item count and
    // the pairing stay intact.
    EXPECT_FLOAT_EQ(pairs[0].x, 0.0f);
    EXPECT_FLOAT_EQ(pairs[0].y, bound);
    EXPECT_FLOAT_EQ(pairs[1].x, 0.0f);
    EXPECT_FLOAT_EQ(pairs[1].y, -bound);

    std::vector<float> floats;
    XmlFloatList(e, "floats", floats);
    EXPECT_EQ(floats, (std::vector<float>{0.0f, bound, 0.0f, 2.5f}));
    floats.clear();
    XmlFloatList(e, "pts", floats, ',');  // "-2147483649; 1e15" is one item
    EXPECT_EQ(floats, (std::vector<float>{bound, -bound, 0.0f}));

    int32_t rect[4] = {0, 0, 0, 0};
    // Four readable numbers make the call succeed even when each had to be bounded; the return
    // value does not tell whether a number was changed.
    EXPECT_TRUE(XmlAttrInt4(rect, ".", e, "rect"));
    EXPECT_EQ(rect[0], kMaxCoordinate);
    EXPECT_EQ(rect[1], -kMaxCoordinate);
    EXPECT_EQ(rect[2], 1366);
    EXPECT_EQ(rect[3], -kMaxCoordinate);
    int32_t xy[2] = {0, 0};
    EXPECT_TRUE(ScanXmlInts(XmlAttrString(e, "poss", ""), ",", xy, 2));
    EXPECT_EQ(xy[0], kMaxCoordinate);
    EXPECT_EQ(xy[1], -5);
    // Success needs as many numbers as were asked for: "1,x" has one of two.
    EXPECT_FALSE(ScanXmlInts(XmlAttrString(e, "bad", ""), ",", xy, 2));

    // Taken as unsigned, a negative part is a large one, and a large one is bounded: the
    // colour stays one whose bytes can be computed.
    const float most = static_cast<float>(kMaxCoordinate / 255.0);
    // An alpha of 0 stays 0 in the dotted form; only the hexadecimal form turns it into opaque.
    ExpectColor(XmlAttrColor(e, "colour", TColor4f{}), most, most, 1.0f, 0.0f, "colour");
}

TEST(XmlElements, ChildrenAndText) {
    const Element e(R"(<r><a n="1"/><b/><a n="2">text</a><a><c/>tail</a></r>)");
    std::vector<const TiXmlElement*> list;
    XmlChildElements(e, "a", list);
    // Only direct children with the given name are collected, in document order: b is passed over,
    // and c lies one level deeper.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(XmlAttrInt(list[1], "n", 0), 2);
    EXPECT_EQ(XmlElementText(list[1]), "text");
    EXPECT_EQ(XmlElementText(list[0]), "");
    EXPECT_EQ(XmlElementText(list[2]), "");  // first child is an element
    EXPECT_EQ(XmlElementText(nullptr), "");
    // A null parent adds nothing and does not clear the list, so the three entries from before
    // remain.
    XmlChildElements(static_cast<const TiXmlElement*>(nullptr), "a", list);
    EXPECT_EQ(list.size(), 3u);
}

class XmlLoadTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // The log file lies in the save folder, so the folders are made before the log is first
        // asked for.
        GetAppEnvironment()->CreateUserFolders();
        GetLog();
    }
    void TearDown() override {
        delete gGlobalContext.currentDocument;
        gGlobalContext.currentDocument = nullptr;
        SandboxTest::TearDown();
    }
    // Reads the file anew on each call, so a test can follow the log as it grows.
    std::string LogText() { return testsupport::ReadWholeFile(Box().SaveFolder() + "/log.txt"); }
};

TEST_F(XmlLoadTest, LoadsThroughTheFileLayerAndSkipsDeclarations) {
    Box().WriteFile("assets/ui/a.xml", "<?xml version=\"1.0\"?>\n<!-- c -->\n<root v=\"3\"/>\n");
    TiXmlDocument* doc = nullptr;
    TiXmlElement* root = LoadXmlRoot("ui/a.xml", doc);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(root->Value(), "root");
    EXPECT_EQ(XmlAttrInt(root, "v", 0), 3);
    // With a plain pointer as slot the document belongs to the caller, and root must not be used
    // after this delete.
    delete doc;

    Box().WriteFile("Quorvane/Lumovex1/mine.xml", "<mine/>");
    // The "user:" prefix leads to the user's folder instead of assets. The slot still holds the
    // deleted pointer here, which works because a plain slot is overwritten and not freed.
    root = LoadXmlRoot("user:mine.xml", doc);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "mine");
    delete doc;
}

TEST_F(XmlLoadTest, CrLfAndLoneCrParseLikeLf) {
    const std::string lf = "<r>\n<a t=\"x\">one\ntwo</a>\n<b/>\n</r>\n";
    std::string crlf;
    std::string cr;
    // Derives both variants from one text, so the three files differ in their line ends and in
    // nothing else.
    for (char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    Box().WriteFile("assets/lf.xml", lf);
    Box().WriteFile("assets/crlf.xml", crlf);
    Box().WriteFile("assets/cr.xml", cr);
    // Keep white space as written so that a stray CR would show in the text.
    struct KeepWhiteSpace {
        // The setting is static and thus shared by all TinyXML documents. The destructor restores
        // it even when an ASSERT leaves the test early; otherwise later tests would parse with
        // white space kept.
        KeepWhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(false); }
        ~KeepWhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(true); }
    } keep;
    std::string expected;
    for (const char* name : {"lf.xml", "crlf.xml", "cr.xml"}) {
        TiXmlDocument* doc = nullptr;
        TiXmlElement* root = LoadXmlRoot(name, doc);
        ASSERT_NE(root, nullptr) << name;
        const std::string text = XmlElementText(root->FirstChildElement("a"));
        // The LF file comes first and sets the text that the other two have to match.
        if (expected.empty()) expected = text;
        EXPECT_EQ(text, expected) << name;
        EXPECT_EQ(text.find('\r'), std::string::npos) << name;
        EXPECT_NE(root->FirstChildElement("b"), nullptr) << name;
        delete doc;
    }
    EXPECT_EQ(expected, "one\ntwo");
    // The error row counts normalised lines too.
    Box().WriteFile("assets/bad.xml", "<r>\r\n\r\n<a></b>\r\n</r>");
    TiXmlDocument doc;
    EXPECT_FALSE(LoadXmlDocument(doc, "bad.xml"));
    // The wrong end tag is in row 3 if a CR LF counts as one line end; counted as two, it would be
    // in row 5.
    EXPECT_EQ(doc.ErrorRow(), 3);
}

TEST_F(XmlLoadTest, FailuresLogTwoLinesAndEmptyTheSlot) {
    // The slot starts with an address that is no document: the test would crash if the loader
    // freed or read the old value. It is only overwritten, so a caller must delete an earlier
    // document himself.
    TiXmlDocument* doc = reinterpret_cast<TiXmlDocument*>(1);
    EXPECT_EQ(LoadXmlRoot("nothing.xml", doc), nullptr);
    EXPECT_EQ(doc, nullptr);

    Box().WriteFile("assets/empty.xml", "");
    EXPECT_EQ(LoadXmlRoot("empty.xml", doc), nullptr);
    Box().WriteFile("assets/broken.xml", "<r>\n<a>\n</r>\n");
    EXPECT_EQ(LoadXmlRoot("broken.xml", doc), nullptr);
    EXPECT_EQ(doc, nullptr);

    const std::string log = LogText();
    // The first line carries the parser's message and row, which is 0 because nothing was parsed;
    // the second repeats the name alone.
    EXPECT_NE(log.find("File not found nothing.xml error=Failed to open file line = 0\n"
                       "File not found nothing.xml \n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("File not found empty.xml error=Error document empty. line = 0\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("File not found broken.xml error="), std::string::npos) << log;

    TiXmlDocument direct;
    EXPECT_FALSE(LoadXmlDocument(direct, "nothing.xml"));
    // TinyXML's number for a file that could not be opened; 12 below is the one for an empty
    // document. The document is used again after each failure, so a new load must replace the old
    // error.
    EXPECT_EQ(direct.ErrorId(), 2);
    EXPECT_FALSE(LoadXmlDocument(direct, "empty.xml"));
    EXPECT_EQ(direct.ErrorId(), 12);
    // A folder is no file.
    Box().WriteFile("assets/ui/x.xml", "<x/>");
    // Writing x.xml is what creates the folder ui that this call tries to load.
    EXPECT_FALSE(LoadXmlDocument(direct, "ui"));
    EXPECT_EQ(direct.ErrorId(), 2);
}

TEST_F(XmlLoadTest, DocumentWithoutElementLoadsButHasNoRoot) {
    Box().WriteFile("assets/comment.xml", "<!-- only a comment -->");
    TiXmlDocument* doc = nullptr;
    // A null root does not mean a null slot: the file was parsed, so the document is there and has
    // to be deleted. A caller that checks only the root would leak it.
    EXPECT_EQ(LoadXmlRoot("comment.xml", doc), nullptr);
    EXPECT_NE(doc, nullptr);
    delete doc;
    // An owning slot keeps that document too, and frees it with the slot.
    std::unique_ptr<TiXmlDocument> owned;
    EXPECT_EQ(LoadXmlRoot("comment.xml", owned), nullptr);
    EXPECT_NE(owned, nullptr);
    Box().WriteFile("assets/a.xml", "<a/>");
    ASSERT_NE(LoadXmlRoot("a.xml", owned), nullptr);
    // With an owning slot a failed load also frees the document of the load before, so elements
    // taken from it are gone.
    EXPECT_EQ(LoadXmlRoot("missing.xml", owned), nullptr);
    EXPECT_EQ(owned, nullptr);
}

TEST_F(XmlLoadTest, LoadXmlFileReplacesTheSharedDocument) {
    Box().WriteFile("assets/one.xml", "<one/>");
    Box().WriteFile("assets/two.xml", "<two/>");
    TiXmlElement* first = LoadXmlFile("one.xml");
    ASSERT_NE(first, nullptr);
    // Taken before the second load, after which neither this pointer nor first may be used, since
    // the shared slot then holds another document.
    TiXmlDocument* firstDoc = gGlobalContext.currentDocument;
    EXPECT_EQ(first->GetDocument(), firstDoc);
    TiXmlElement* second = LoadXmlFile("two.xml");
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->Value(), "two");
    // Compared with the slot, not with firstDoc: a new document may get the address of a freed
    // one, so unequal addresses would prove nothing.
    EXPECT_EQ(second->GetDocument(), gGlobalContext.currentDocument);
    // A failed load leaves the slot empty rather than holding the old document.
    EXPECT_EQ(LoadXmlFile("missing.xml"), nullptr);
    EXPECT_EQ(gGlobalContext.currentDocument, nullptr);
}

// TinyXML's parser recurses once per level: a document nested deeper than the bound is
// refused before it is parsed, with a line naming it. Markup that nests nothing (comments,
// CDATA, declarations, empty elements, quoted '<' and '>') does not count.
TEST_F(XmlLoadTest, ADocumentNestedDeeperThanTheBoundIsRefusedBeforeParsing) {
    // Opens depth elements, puts the given text into the innermost one and closes them all, so the
    // nesting is exactly depth.
    const auto nested = [](int depth, const std::string& inside) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<a>";
        text += inside;
        for (int i = 0; i < depth; ++i) text += "</a>";
        return text;
    };
    std::string flat = "<r>";
    // Each round repeats the kinds of markup that must not add a level. With 2000 rounds, a single
    // kind that counted as an open element would pass the bound and have the file refused.
    for (int i = 0; i < 2000; ++i) {
        flat += "<!-- <a><a> --><![CDATA[<a><a>]]><?pi <a> ?><!DOCTYPE <a>><e v=\"<a>\" w='>'/><e x = \"1\" /><e></e>";
    }
    flat += "</r>";
    // The row with the long flat part cuts the 3 characters of <r> and the 4 of </r> from flat and
    // wraps the rest in a root of its own. That root and kMaxXmlDepth levels below it make one too
    // many, which must be noticed even after thousands of elements that were closed again.
    const struct {
        const char* what;
        std::string text;
        bool loads;
    } cases[] = {
        {"at the bound", nested(kMaxXmlDepth, "text"), true},
        {"one past the bound", nested(kMaxXmlDepth + 1, ""), false},
        {"forty thousand levels", nested(40000, ""), false},
        {"past the bound under a long flat part", "<r>" + flat.substr(3, flat.size() - 7) + nested(kMaxXmlDepth, "") + "</r>", false},
        {"markup that nests nothing", flat, true},
        {"levels closed as they open", [] {
             std::string text = "<r>";
             // Twenty thousand elements, but never more than three deep: r, a and b. Counting
             // opened elements without taking off the closed ones would refuse this file.
             for (int i = 0; i < 10000; ++i) text += "<a><b/></a>";
             return text + "</r>";
         }(),
         true},
    };
    // The number 256 is written out, so a change of kMaxXmlDepth needs a change of this text too.
    const std::string refusal = "XML file deep.xml nests its elements deeper than 256 levels: not read\n";
    // The log keeps its lines from case to case, so the count expected is that of all refusals up
    // to now. An accepted file must leave it unchanged.
    size_t refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Box().WriteFile("assets/deep.xml", c.text);
        TiXmlDocument document;
        EXPECT_EQ(LoadXmlDocument(document, "deep.xml"), c.loads);
        if (!c.loads) ++refused;
        const std::string log = LogText();
        size_t lines = 0;
        // Each search starts one character after the last hit, so every occurrence is counted
        // once.
        for (size_t at = log.find(refusal); at != std::string::npos; at = log.find(refusal, at + 1)) ++lines;
        EXPECT_EQ(lines, refused);
    }
    TiXmlDocument* slot = nullptr;
    Box().WriteFile("assets/deep.xml", nested(40000, ""));
    // Through LoadXmlRoot the refusal acts like any failed load: no root, and nothing in the slot
    // to free.
    EXPECT_EQ(LoadXmlRoot("deep.xml", slot), nullptr);
    EXPECT_EQ(slot, nullptr);
}
