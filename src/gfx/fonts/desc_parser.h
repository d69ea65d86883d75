#pragma once
// The generic reader of font descriptor files: a descriptor is a small program of commands
// ("CreateLayer", "LayerSetImage", ...) separated by ";". The reader decodes the file (UTF-16
// with a byte-order mark, otherwise one character per byte), cuts it into commands, turns
// each command into a tree of data elements (words, quoted strings and parenthesised lists),
// replaces names bound with "Define" by their values when a list argument is read, and
// hands each command to RunCommand, which a subclass implements.
//
// Failures are answered with false and reported through Error; nothing throws.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DataElement {
public:
    explicit DataElement(bool isList) : mIsList(isList) {}
    DataElement(const DataElement&) = delete;
    DataElement& operator=(const DataElement&) = delete;
    virtual ~DataElement() = default;
    // A deep copy; the base has nothing to copy and answers null.
    virtual DataElement* Clone() const { return nullptr; }

    bool IsList() const { return mIsList; }

private:
    bool mIsList;
};

class SingleDataElementW : public DataElement {
public:
    SingleDataElementW() : DataElement(false) {}
    explicit SingleDataElementW(std::u16string text) : DataElement(false), mText(std::move(text)) {}
    ~SingleDataElementW() override = default;
    DataElement* Clone() const override { return new SingleDataElementW(mText); }

    const std::u16string& GetText() const { return mText; }
    std::u16string& Text() { return mText; }

private:
    std::u16string mText;
};

class ListDataElement : public DataElement {
public:
    ListDataElement() : DataElement(true) {}
    ~ListDataElement() override = default;
    DataElement* Clone() const override;

    // Deletes the own children, then appends a copy of each child of the other list.
    void Assign(const ListDataElement& other);
    // Takes ownership.
    void Append(DataElement* child) { mChildren.emplace_back(child); }
    void Clear() { mChildren.clear(); }
    size_t Count() const { return mChildren.size(); }
    bool Empty() const { return mChildren.empty(); }
    DataElement* At(size_t index) const { return mChildren[index].get(); }

private:
    std::vector<std::unique_ptr<DataElement>> mChildren;
};

class DescParserW {
public:
    // Lists may nest this deep (the top-level command list is depth 0). Deeper nesting is a
    // parse error: every list operation recurses, so an unbounded depth would let a crafted
    // file exhaust the stack.
    static constexpr int32_t kMaxListDepth = 64;
    // Defines hold at most this many data elements in all, and no list that a command reads
    // resolves to more: a define that names the previous one twice doubles with every
    // command, and a few hundred bytes would otherwise ask for gigabytes. Beyond it the
    // command fails with "Defines Too Large" and the file stops loading.
    static constexpr size_t kMaxDefineElements = 1 << 18;

    DescParserW();
    DescParserW(const DescParserW&) = delete;
    DescParserW& operator=(const DescParserW&) = delete;
    virtual ~DescParserW();

    // Reports a parse or command error: the base keeps the text as the last error and
    // answers false.
    virtual bool Error(const std::u16string& text);
    // The element bound to the upper-cased name, or null.
    virtual DataElement* FindDefine(const std::u16string& name) const;
    // Runs one command whose first element is the command word.
    virtual bool RunCommand(ListDataElement& command) = 0;

    // Reads and runs a whole descriptor file (a file-layer name). False when the file does
    // not open or a command fails; the commands before the failing one keep their effects.
    bool ReadFile(const std::string& fileName);
    // Tokenizes one command text and runs it.
    bool RunLine(const std::u16string& text);
    // Parses the text from the position into the list; inList tells whether a closing ")"
    // is expected. The position is shared with the recursive calls.
    bool Tokenize(const std::u16string& text, ListDataElement& list, bool inList, size_t& position);
    bool Tokenize(const std::u16string& text, ListDataElement& list, bool inList);
    // The copy of a parsed list with quotes removed and define names replaced.
    bool ResolveElements(const ListDataElement& source, ListDataElement& result);

    static bool IsLiteral(const std::u16string& text);
    static std::u16string Unquote(const std::u16string& text);
    static std::u16string ToText(const DataElement& element);

    // Typed readers of one command argument.
    bool GetString(const DataElement& element, std::u16string& out);
    bool GetStringList(const DataElement& element, std::vector<std::u16string>& out);
    bool GetList(const DataElement& element, ListDataElement& out);
    bool GetIntList(const DataElement& element, std::vector<int32_t>& out);
    bool GetFloatList(const DataElement& element, std::vector<float>& out);

    const std::u16string& GetLastError() const { return mLastError; }
    const std::u16string& GetCommandText() const { return mCommandText; }
    void ClearCommandText() { mCommandText.clear(); }

    // The element and everything below it.
    static size_t CountElements(const DataElement& element);

protected:
    // Binds the upper-cased name to the element (taking ownership), replacing any earlier
    // one. False, with the element deleted and the define left as it was, when the defines
    // would hold more than kMaxDefineElements.
    bool SetDefine(const std::u16string& name, DataElement* element);
    void RemoveDefine(const std::u16string& name);
    // Reports "Defines Too Large".
    bool DefinesTooLarge();

private:
    bool TokenizeAt(const std::u16string& text, ListDataElement& list, bool inList, size_t& position, int32_t depth);
    bool ResolveAt(const ListDataElement& source, ListDataElement& result, int32_t depth, size_t& elements);
    bool ReportDereference(const std::u16string& word);
    bool RunCollected();

    uint32_t mCommandFlags = 1;
    std::u16string mLastError;
    std::u16string mCommandText;
    std::map<std::u16string, std::unique_ptr<DataElement>> mDefines;
    size_t mDefineElements = 0;
};
