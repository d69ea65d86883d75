/*
 * Builds small test pictures from rows of letters, reads a written picture XML back into plain
 * structs, and runs shell commands for their exit code and error text. The letter helpers share
 * one colour rule, so a palette image and a full-colour image made from the same rows agree, with
 * '.' as the outside in both. The XML reader rests on one strict parser for four dotted integers,
 * which serves rectangles and colours alike.
 */
#include "prep_test_util.h"

#include <sys/wait.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

TTempFolder::TTempFolder() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string; the path is
    // kept only on success.
    std::string pattern = (std::filesystem::temp_directory_path() / "picture_prep_XXXXXX").string();
    if (mkdtemp(pattern.data())) {
        mPath = pattern;
    }
}

TTempFolder::~TTempFolder() {
    if (!mPath.empty()) {
        // The error_code overload reports a failed removal without throwing, which matters inside
        // a destructor.
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
}

uint32_t RowColor(char c) {
    // Distinct, opaque, and far apart for the letters the tests use.
    const uint32_t n = static_cast<unsigned char>(c);
    // Each multiplier is odd, so different letters differ in every channel modulo 256. 'A' (65)
    // gives 117, 161, 93.
    return PackPrepColor((n * 53) & 0xFF, (n * 97) & 0xFF, (n * 29) & 0xFF);
}

// Palette entries follow the first appearance of each letter: "AB." over "BA." gives pixels 0, 1,
// -1, 1, 0, -1. The width comes from the first row, so all rows must be equally long.
TPaletteImage PaletteFromRows(const std::vector<std::string>& rows) {
    TPaletteImage image;
    image.height = static_cast<int>(rows.size());
    image.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    std::string seen;
    for (const std::string& row : rows) {
        for (char c : row) {
            if (c == '.') {
                image.pixels.push_back(-1);
                continue;
            }
            size_t index = seen.find(c);
            if (index == std::string::npos) {
                index = seen.size();
                seen += c;
                // Grows in step with seen, so a letter's position there is also its palette index.
                image.palette.push_back(RowColor(c));
            }
            image.pixels.push_back(static_cast<int32_t>(index));
        }
    }
    return image;
}

TPrepImage ImageFromRows(const std::vector<std::string>& rows) {
    TPrepImage image(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const char c = rows[y][x];
            image.At(x, y) = c == '.' ? 0 : RowColor(c);
        }
    }
    return image;
}

namespace {

bool ParseRect(const char* text, TPrepRect& rect) {
    if (!text) {
        return false;
    }
    int values[4];
    const char* p = text;
    const char* end = text + std::char_traits<char>::length(text);
    for (int i = 0; i < 4; ++i) {
        const auto [next, ec] = std::from_chars(p, end, values[i]);
        if (ec != std::errc()) {
            return false;
        }
        p = next;
        if (i < 3) {
            if (p == end || *p != '.') {
                return false;
            }
            ++p;
        }
    }
    if (p != end) {
        return false;
    }
    rect = {values[0], values[1], values[2], values[3]};
    return true;
}

// "r.g.b.a", each byte / 255 and back to a byte, packed with red in the low byte.
bool ParseColor(const char* text, uint32_t& color) {
    TPrepRect parts;  // the same four-integer form
    if (!ParseRect(text, parts)) {
        return false;
    }
    const int v[4] = {parts.x, parts.y, parts.w, parts.h};
    uint32_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        if (v[i] < 0 || v[i] > 255) {
            return false;
        }
        const float component = static_cast<float>(v[i]) / 255.0f;
        bytes[i] = static_cast<uint32_t>(component * 255.0f);
    }
    color = PackPrepColor(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

}  // namespace

TXmlPicture ReadPictureXml(const std::string& path) {
    TXmlPicture picture;
    TiXmlDocument doc(path.c_str());
    if (!doc.LoadFile()) {
        return picture;
    }
    const TiXmlElement* root = doc.RootElement();
    if (!root) {
        return picture;
    }
    picture.loaded = true;
    picture.name = root->Attribute("name") ? root->Attribute("name") : "";
    picture.strokeName = root->Attribute("strokename") ? root->Attribute("strokename") : "";
    for (const TiXmlElement* e = root->FirstChildElement("rect"); e; e = e->NextSiblingElement("rect")) {
        TXmlRegion r;
        int index = -1;
        // The chain stops at the first bad attribute, so later fields stay unread and the index
        // stays -1. The region is still added, keeping positions in step with the file.
        r.complete = ParseRect(e->Attribute("rect"), r.rect) && ParseRect(e->Attribute("prevrect"), r.previewRect) &&
                     ParseRect(e->Attribute("numrect"), r.numberRect) && ParseColor(e->Attribute("color"), r.color) &&
                     ParseColor(e->Attribute("infocolor"), r.key) &&
                     e->QueryIntAttribute("coloridx", &index) == TIXML_SUCCESS;
        r.colorIndex = index;
        picture.regions.push_back(r);
    }
    return picture;
}

// Returns -1 if the shell could not be started or did not exit normally; errorText is filled in
// either case.
int RunCommand(const std::string& command, std::string& errorText) {
    TTempFolder folder;
    const std::string errFile = folder.File("stderr.txt");
    const int status = std::system((command + " >/dev/null 2>" + errFile).c_str());
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    // The text must be copied out before folder's destructor deletes the file.
    errorText = text.str();
    if (status == -1 || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}
