/*
 * Checks the text parser for descriptor files from single lines up to whole files. A line or file
 * is split into commands, a command into nested lists of words, and the result goes to RunCommand,
 * where a recording subclass keeps it as text to compare. Names are looked up in the defines only
 * when a command or a typed reader asks for a value, so the first record shows the words as they
 * were written. Line tests call RunLine on plain strings. File tests go through ReadFile in a
 * sandbox folder and also cover encodings, comments and the log.
 */
#include "gfx/fonts/desc_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/environment.h"
#include "support/sandbox.h"

namespace {

// Records every error and every command it runs (as text); a command word "Resolve"
// resolves its arguments, "Fail" fails.
class TRecordingParser : public DescParserW {
public:
    // The text is passed on to the base class after recording, because GetLastError has to report
    // it too.
    bool Error(const std::u16string& text) override {
        errors.push_back(text);
        return DescParserW::Error(text);
    }
    bool RunCommand(ListDataElement& command) override {
        commands.push_back(ToText(command));
        // The cast is unchecked. It relies on the parser refusing a line that starts with a list,
        // with "Missing Command", before this method is reached.
        const auto& word = static_cast<const SingleDataElementW*>(command.At(0))->GetText();
        // Fails without an error text, which shows that the return value alone stops a file.
        if (word == u"Fail") return false;
        if (word == u"Resolve") {
            // The arguments are resolved, the command word is not.
            ListDataElement arguments;
            // Cloning leaves the command's own elements in place while the argument list gets
            // copies.
            for (size_t i = 1; i < command.Count(); ++i) arguments.Append(command.At(i)->Clone());
            ListDataElement resolved;
            if (!ResolveElements(arguments, resolved)) return false;
            // The resolved text replaces the raw record made above. When resolving fails, the raw
            // one stays.
            commands.back() = ToText(resolved);
        }
        return true;
    }
    // Lets a test set a define directly, without a command that would create it.
    void Bind(const std::u16string& name, DataElement* element) { SetDefine(name, element); }

    std::vector<std::u16string> errors;
    std::vector<std::u16string> commands;
};

// Writes the byte-order mark, then two bytes for each code unit. U+0416 becomes 04 16 in
// big-endian order and 16 04 in little-endian order.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
    for (char16_t c : text) {
        const char hi = static_cast<char>(c >> 8);
        const char lo = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
}

class DescParserTest : public testsupport::SandboxTest {};

}  // namespace

TEST(DescParser, ParseErrorsReportTheirExactTexts) {
    const std::u16string deep64 = u"Cmd " + std::u16string(64, u'(') + std::u16string(64, u')');
    const std::u16string deep65 = u"Cmd " + std::u16string(65, u'(') + std::u16string(65, u')');
    // The successful lines mark the borders of the failing ones: a quoted word or one starting
    // with a digit or sign is a literal and needs no define, and 64 nested lists are accepted
    // while 65 are not.
    struct Case {
        std::u16string line;
        std::u16string error;  // empty: succeeds
    } cases[] = {
        {u"Cmd (a b", u"Unterminated List"},
        {u"Cmd a)", u"Unexpected List End"},
        {u"Cmd word(1)", u"Unexpected List Start"},
        {u"Cmd 'abc", u"Unterminated Single Quotes"},
        {u"Cmd \"abc", u"Unterminated Double Quotes"},
        {u"Cmd '(\"' x", u""},  // the other quote kind inside quotes is ordinary
        {u"(a) b", u"Missing Command"},
        {u"Resolve (bare)", u"Unable to Dereference \"bare\""},
        {u"Resolve ('bare' -1 +2 7)", u""},
        {deep64, u""},
        // Lists nest only so deep: deeper ones are a parse error instead of a stack overflow.
        {deep65, u"List Nesting Too Deep"},
    };
    for (const Case& c : cases) {
        // The trace is cut to 20 characters so that the deeply nested lines do not flood the
        // output.
        SCOPED_TRACE(std::string(c.line.begin(), c.line.begin() + std::min<size_t>(c.line.size(), 20)));
        TRecordingParser parser;
        const bool ok = parser.RunLine(c.line);
        EXPECT_EQ(ok, c.error.empty());
        if (c.error.empty()) {
            EXPECT_TRUE(parser.errors.empty());
        } else {
            // Parsing gives up at the first problem, so a bad line leaves exactly one error.
            ASSERT_EQ(parser.errors.size(), 1u);
            EXPECT_EQ(parser.errors[0], c.error);
            EXPECT_EQ(parser.GetLastError(), c.error);
        }
    }
}

TEST(DescParser, TokensSplitAtBlanksAndCommasAndKeepTheirQuotingUntilResolved) {
    TRecordingParser parser;
    // Blanks, tabs and commas separate alike, and a run of them counts once: the tab and comma
    // before "last" make no empty element.
    ASSERT_TRUE(parser.RunLine(u"Cmd (1, 2 3) \\(x 'a b' \"it''s\"\t,last"));
    ASSERT_EQ(parser.commands.size(), 1u);
    // The brackets look unbalanced because the backslash made one of them an ordinary character:
    // the third element is the word "(x", not the start of a list.
    EXPECT_EQ(parser.commands[0], u"(Cmd, (1, 2, 3), (x, 'a b', \"it''s\", last)");

    parser.Bind(u"pair", new SingleDataElementW(u"7"));
    auto* both = new ListDataElement();
    both->Append(new SingleDataElementW(u"a"));
    both->Append(new SingleDataElementW(u"b"));
    parser.Bind(u"Both", both);
    // PAIR finds the define bound as "pair", since case is ignored. The brackets around "both" are
    // a list of their own, so the inserted list ends up one level deeper, as ((a, b)).
    ASSERT_TRUE(parser.RunLine(u"Resolve ('it''s' PAIR \"q\" (both)) '' -4"));
    // Quoted words lose a quote of each run (so '' is one quote), literals stay as written,
    // a list define inserts its whole list.
    EXPECT_EQ(parser.commands.back(), u"((it's, 7, q, ((a, b))), ', -4)");
    EXPECT_FALSE(parser.RunLine(u"Resolve (x2)"));
    EXPECT_EQ(parser.errors.back(), u"Unable to Dereference \"x2\"");
}

TEST(DescParser, UnquoteDropsOneQuoteOfEachRunOfTheOpeningKind) {
    // The outer quotes go and the doubled one inside shrinks to one. In the next check the single
    // quote stays, as it is not the kind that opened the word.
    EXPECT_EQ(DescParserW::Unquote(u"'it''s'"), u"it's");
    EXPECT_EQ(DescParserW::Unquote(u"\"a'b\""), u"a'b");
    EXPECT_EQ(DescParserW::Unquote(u"plain"), u"plain");
    EXPECT_TRUE(DescParserW::IsLiteral(u"-3"));
    EXPECT_TRUE(DescParserW::IsLiteral(u"'x'"));
    EXPECT_FALSE(DescParserW::IsLiteral(u"x1"));
    // An empty word is not a literal, so there is no first character to judge it by.
    EXPECT_FALSE(DescParserW::IsLiteral(u""));
}

TEST(DescParser, TypedReadersFollowDefinesAndRejectWrongShapes) {
    TRecordingParser parser;
    auto* list = new ListDataElement();
    list->Append(new SingleDataElementW(u"1"));
    list->Append(new SingleDataElementW(u"0x10"));
    parser.Bind(u"NUMS", list);
    parser.Bind(u"Word", new SingleDataElementW(u"'hello'"));

    std::u16string text;
    // The define's value 'hello' still carries its quotes, and GetString removes them after
    // following the name.
    EXPECT_TRUE(parser.GetString(SingleDataElementW(u"word"), text));  // defines ignore case
    EXPECT_EQ(text, u"hello");
    EXPECT_TRUE(parser.GetString(SingleDataElementW(u"\"raw\""), text));
    EXPECT_EQ(text, u"raw");
    // A name bound to a list is refused where one string is wanted, and the reverse is refused by
    // GetStringList below.
    EXPECT_FALSE(parser.GetString(SingleDataElementW(u"nums"), text));

    std::vector<int32_t> ints;
    EXPECT_TRUE(parser.GetIntList(SingleDataElementW(u"nums"), ints));
    // Numbers may be written in hexadecimal: 0x10 is read as 16.
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 16}));
    std::vector<std::u16string> texts;
    EXPECT_FALSE(parser.GetStringList(SingleDataElementW(u"word"), texts));  // a single define
    EXPECT_FALSE(parser.GetStringList(SingleDataElementW(u"nothing"), texts));
    EXPECT_EQ(parser.errors.back(), u"Unable to Dereference \"nothing\"");

    ListDataElement mixed;
    mixed.Append(new SingleDataElementW(u"1.5"));
    mixed.Append(new SingleDataElementW(u"x"));
    // Bound after the list was built and still found, because the name inside the list is looked
    // up at reading time.
    parser.Bind(u"x", new SingleDataElementW(u"2"));
    std::vector<float> floats;
    EXPECT_TRUE(parser.GetFloatList(mixed, floats));
    EXPECT_EQ(floats, (std::vector<float>{1.5f, 2.0f}));
    ListDataElement nested;
    nested.Append(new ListDataElement());
    EXPECT_FALSE(parser.GetStringList(nested, texts));
    // A nested list is not a string, and the failed read leaves no partial result behind.
    EXPECT_TRUE(texts.empty());

    ListDataElement copy;
    EXPECT_TRUE(parser.GetList(SingleDataElementW(u"NUMS"), copy));
    // GetList hands over the elements as text, so 0x10 is not converted here, unlike in
    // GetIntList.
    EXPECT_EQ(DescParserW::ToText(copy), u"(1, 0x10)");
    EXPECT_FALSE(parser.GetList(SingleDataElementW(u"word"), copy));
}

TEST_F(DescParserTest, FilesAreReadAsUtf16EitherWayOrByteByByte) {
    const std::u16string body = u"Cmd '\u00e9\u0416';Cmd 2";
    Box().WriteFile("assets/le.txt", Utf16(body, false));
    Box().WriteFile("assets/be.txt", Utf16(body, true));
    // There is no byte-order mark here, so each byte is taken as one character.
    Box().WriteFile("assets/bytes.txt", std::string("Cmd '\xE9';Cmd 2"));
    struct Case {
        const char* file;
        std::u16string first;
    } cases[] = {
        {"le.txt", u"(Cmd, '\u00e9\u0416')"},
        {"be.txt", u"(Cmd, '\u00e9\u0416')"},
        {"bytes.txt", u"(Cmd, '\u00e9')"},  // the byte E9 is the character E9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TRecordingParser parser;
        EXPECT_TRUE(parser.ReadFile(c.file));
        EXPECT_EQ(parser.commands, (std::vector<std::u16string>{c.first, u"(Cmd, 2)"}));
        // The last command has no closing semicolon. It runs at the end of the file, and its text
        // must not linger in the buffer.
        EXPECT_TRUE(parser.GetCommandText().empty());
    }
}

TEST_F(DescParserTest, CommandsCommentsAndIndentation) {
    // A # starts a comment only as the first non-blank character of a line, so x#y is a plain
    // word, and a semicolon inside quotes does not end the command. A quoted text may span lines:
    // the line break is kept and the indentation of the next line dropped. A backslash makes the
    // quote or backslash after it ordinary.
    Box().WriteFile("assets/mix.txt",
                    "# a comment line\r\n"
                    "   \t# an indented comment\n"
                    "\n"
                    "One 'a;b' x#y;  Two\n"
                    "    'first\n"
                    "        second';\n"
                    "  # comment right after a command\n"
                    "Three \"\\\"q\\\\\";\n"
                    "Last");
    TRecordingParser parser;
    EXPECT_TRUE(parser.ReadFile("mix.txt"));
    EXPECT_EQ(parser.commands, (std::vector<std::u16string>{
                                   u"(One, 'a;b', x#y)",
                                   u"(Two, 'first\nsecond')",
                                   u"(Three, \"\"q\\\")",
                                   u"(Last)",
                               }));

    Box().WriteFile("assets/empty.txt", "");
    Box().WriteFile("assets/comments.txt", "# nothing\n\n   # at all\n");
    for (const char* name : {"empty.txt", "comments.txt"}) {
        TRecordingParser quiet;
        // A file with no commands is a success, not an error.
        EXPECT_TRUE(quiet.ReadFile(name)) << name;
        EXPECT_TRUE(quiet.commands.empty()) << name;
    }
}

TEST_F(DescParserTest, AFailingCommandStopsTheFileAndAMissingFileIsLogged) {
    Box().WriteFile("assets/stop.txt", "A;Fail;B");
    TRecordingParser parser;
    EXPECT_FALSE(parser.ReadFile("stop.txt"));
    // The failing command is recorded because it was reached. B after it never runs.
    EXPECT_EQ(parser.commands, (std::vector<std::u16string>{u"(A)", u"(Fail)"}));

    // The log read back below lies in the user folders, so they are created before the failing
    // read writes to it.
    GetAppEnvironment()->CreateUserFolders();
    TRecordingParser missing;
    EXPECT_FALSE(missing.ReadFile("fonts/none.txt"));
    EXPECT_NE(Box().ReadFile("Quorvane/Lumovex1/log.txt").find("error load font file fonts/none.txt"),
              std::string::npos);
}
