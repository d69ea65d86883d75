// Makes hostile copies of XML descriptions for the replay (fuzz/replay.sh): every number in
// the attributes set to a value no description should hold, all of them at once, and then
// one attribute name at a time, since a value refused early (a count, a size of 0) hides
// the readers that follow it.
//
//   hostile_numbers <output folder> <file.xml>...
//
// For every element kind (its name and its "type") and numeric attribute the files hold,
// the first file that has that pair gives "<file>.<attribute>.<value>.xml" with that
// attribute's numbers replaced, and "<file>.all.<value>.xml" with every number replaced;
// so files of one shape (the pictures) do not repeat each other. Files that do not parse
// are left out. Prints the number of files written.

#include <tinyxml.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Past the 32-bit range either way, not a number, and far past any screen or count. An
// integer reader takes 1e15 for 1 and a float reader treats it as it treats 2147483648, so
// it serves only where every number is set at once.
struct THostileValue {
    const char* text;
    const char* label;
    bool alone;  // also set one attribute name at a time
};
const THostileValue kValues[] = {
    {"2147483648", "over", true}, {"-2147483649", "under", true}, {"nan", "nan", true}, {"1e15", "huge", false}};

bool IsSeparator(char c) {
    return c == ',' || c == ';' || c == ':' || c == '+' || c == '-' || c == '.' ||
           std::isspace(static_cast<unsigned char>(c));
}

// Digits, separators and exponents only, with at least one digit: a number, an expression,
// a list or a dotted colour, but not a name or a hexadecimal colour with letters.
bool IsNumeric(const std::string& text) {
    bool digit = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (!IsSeparator(c) && c != 'e' && c != 'E') {
            return false;
        }
    }
    return digit;
}

// A dotted list of whole numbers ("92.58.36.255") keeps its dots as separators; elsewhere a
// dot belongs to the number.
bool IsDotted(const std::string& text) {
    size_t dots = 0;
    for (char c : text) dots += c == '.';
    return dots >= 2;
}

// Every number of the text, its sign included, replaced by the value.
std::string Replace(const std::string& text, const std::string& value) {
    const bool dotted = IsDotted(text);
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const bool signStart = text[i] == '-' && i + 1 < text.size() &&
                               std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
                               (i == 0 || IsSeparator(text[i - 1]));
        if (!signStart && !std::isdigit(static_cast<unsigned char>(text[i]))) {
            out.push_back(text[i++]);
            continue;
        }
        if (signStart) ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (!dotted && i + 1 < text.size() && text[i] == '.' &&
            std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            ++i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        }
        if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E')) {
            size_t j = i + 1;
            if (text[j] == '+' || text[j] == '-') ++j;
            if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                i = j;
                while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
            }
        }
        out += value;
    }
    return out;
}

// The element's kind: its name, and its "type" when it has one (scene objects and UI boxes
// share an element name and differ by type).
std::string KindOf(const TiXmlElement& element) {
    const char* type = element.Attribute("type");
    return std::string(element.Value()) + (type != nullptr ? std::string("/") + type : std::string());
}

// Calls visit(element, attribute) for every numeric attribute below the node.
template <typename Visit>
void EachNumeric(TiXmlNode* node, Visit&& visit) {
    for (TiXmlElement* element = node->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        for (TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
            if (IsNumeric(a->ValueStr())) visit(*element, *a);
        }
        EachNumeric(element, visit);
    }
}

bool Load(const fs::path& path, TiXmlDocument& document) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return in && !document.Error() && document.FirstChildElement() != nullptr;
}

// The original with the numbers of the chosen attributes (every one when the name is empty)
// replaced by the value.
bool Write(const fs::path& from, const fs::path& to, const std::string& name,
           const std::string& value) {
    TiXmlDocument document;
    if (!Load(from, document)) return false;
    EachNumeric(&document, [&](TiXmlElement&, TiXmlAttribute& a) {
        if (name.empty() || a.NameTStr() == name) a.SetValue(Replace(a.ValueStr(), value));
    });
    TiXmlPrinter printer;
    document.Accept(&printer);
    std::ofstream out(to, std::ios::binary);
    out << printer.Str();
    return static_cast<bool>(out);
}

// A file name part from an attribute name: letters and digits only.
std::string Tag(const std::string& name) {
    std::string tag;
    for (char c : name) tag.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return tag;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: hostile_numbers <output folder> <file.xml>...\n";
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code ec;
    fs::create_directories(folder, ec);

    std::set<std::pair<std::string, std::string>> seen;  // element kind, attribute name
    size_t written = 0;
    for (int i = 2; i < argc; ++i) {
        const fs::path from = argv[i];
        TiXmlDocument document;
        if (!Load(from, document)) continue;
        std::set<std::string> names;  // the attributes this file is the first to show
        EachNumeric(&document, [&](TiXmlElement& element, TiXmlAttribute& a) {
            if (seen.insert({KindOf(element), a.NameTStr()}).second) names.insert(a.NameTStr());
        });
        if (names.empty()) continue;
        const std::string stem = from.filename().string();
        for (const THostileValue& value : kValues) {
            written += Write(from, folder / (stem + ".all." + value.label + ".xml"), "", value.text);
            if (!value.alone) continue;
            for (const std::string& name : names) {
                written += Write(from, folder / (stem + "." + Tag(name) + "." + value.label + ".xml"), name, value.text);
            }
        }
    }
    std::cout << written << "\n";
    return 0;
}
