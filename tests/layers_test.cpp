// The layer rule, read from the one place it is written: the README's layout table. Each
// row names a layer's folders and the layers it may use; what those may use, it may use
// too. Every `#include "…"` under src/ must stay in its own layer or go down.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One row of the table. mayUse holds only what the row itself names; Reachable adds what those
// layers may use in turn.
struct TLayer {
    std::vector<std::string> folders;  // relative to src/, e.g. "gfx/fonts"
    std::vector<std::string> mayUse;   // layer names
};

// A file that cannot be opened reads as empty text. For the README that means an empty table,
// which the assertions at the top of both tests catch.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts behind the leading bar and closes a cell at each further one, so "| a | b |" gives " a "
// and " b ". Text after the last bar is dropped, and a bar inside backticks would split its cell
// too.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '|') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return cells;
}

// Returns the names without their ticks, in the order written. A cell with none gives an empty
// list, which is how a layer that may use nothing reads.
std::vector<std::string> Backticked(const std::string& cell) {
    std::vector<std::string> names;
    static const std::regex quoted("`([^`]+)`");
    for (std::sregex_iterator it(cell.begin(), cell.end(), quoted), end; it != end; ++it) names.push_back((*it)[1]);
    return names;
}

// Layer name -> layer, from the rows "| `src/x` … | `y`, `z` | what |" of the README.
std::map<std::string, TLayer> ReadLayerTable() {
    std::map<std::string, TLayer> layers;
    std::istringstream readme(ReadText(fs::path(LUMOVEX_SOURCE_DIR) / "README.md"));
    std::string line;
    while (std::getline(readme, line)) {
        // rfind with position 0 is a starts-with test, so headings, prose and other tables are
        // passed over.
        if (line.rfind("| `src/", 0) != 0) continue;
        const std::vector<std::string> cells = Cells(line);
        if (cells.size() < 3) continue;
        TLayer layer;
        // Cuts off "src/", so "src/gfx/fonts" becomes "gfx/fonts". Every backticked name in the
        // first cell is cut this way and so has to start with that prefix.
        for (const std::string& folder : Backticked(cells[0])) layer.folders.push_back(folder.substr(4));
        layer.mayUse = Backticked(cells[1]);
        // The first folder of a row is the layer's name, and the may-use cells must refer to the
        // layer by it.
        if (!layer.folders.empty()) layers[layer.folders.front()] = layer;
    }
    return layers;
}

// The layer owning a path under src/: the row whose folder is the longest prefix.
std::string LayerOf(const std::map<std::string, TLayer>& layers, const std::string& path) {
    std::string best;
    size_t bestLength = 0;
    for (const auto& [name, layer] : layers) {
        for (const std::string& folder : layer.folders) {
            // The added slash keeps "gfx" from claiming "gfxtools/a.h". Taking the longer match
            // gives "gfx/fonts/a.h" to "gfx/fonts" over "gfx", whatever order the map is walked
            // in. With no match the result stays empty.
            if (path.rfind(folder + "/", 0) == 0 && folder.size() > bestLength) {
                best = name;
                bestLength = folder.size();
            }
        }
    }
    return best;
}

// Walks the may-use lists from one layer and collects every name met. The start is in the result,
// so includes within a layer are allowed, and names already seen are skipped, so a cycle cannot
// keep the loop going.
std::set<std::string> Reachable(const std::map<std::string, TLayer>& layers, const std::string& from) {
    std::set<std::string> seen;
    std::vector<std::string> todo = {from};
    while (!todo.empty()) {
        const std::string name = todo.back();
        todo.pop_back();
        if (!seen.insert(name).second) continue;
        auto it = layers.find(name);
        if (it != layers.end()) todo.insert(todo.end(), it->second.mayUse.begin(), it->second.mayUse.end());
    }
    return seen;
}

TEST(LayersTest, TheReadmeTableNamesEveryLayerFolderAndNoCycle) {
    const auto layers = ReadLayerTable();
    ASSERT_GE(layers.size(), 10u) << "README.md has no layout table with a may-use column";
    for (const auto& [name, layer] : layers) {
        for (const std::string& used : layer.mayUse) {
            EXPECT_TRUE(layers.count(used)) << name << " may use an unknown layer " << used;
            // If the used layer leads back to this one, the two form a cycle. A row that names
            // itself fails here as well.
            EXPECT_FALSE(Reachable(layers, used).count(name)) << name << " and " << used << " use each other";
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(LUMOVEX_SOURCE_DIR) / "src")) {
        if (!entry.is_directory() || fs::is_empty(entry.path())) continue;
        bool hasSources = false;
        // Looks only at files directly in the folder; subfolders get their own turn from the outer
        // iterator.
        for (const auto& file : fs::directory_iterator(entry.path()))
            hasSources = hasSources || (file.is_regular_file() && (file.path().extension() == ".h" || file.path().extension() == ".cpp"));
        if (!hasSources) continue;
        const std::string relative = fs::relative(entry.path(), fs::path(LUMOVEX_SOURCE_DIR) / "src").generic_string();
        // LayerOf matches a folder with its slash, so a made-up file name is added: "gfx/x" is
        // found where "gfx" alone would not be.
        EXPECT_FALSE(LayerOf(layers, relative + "/x").empty()) << "src/" << relative << " is in no layer of the README";
    }
}

TEST(LayersTest, NoLayerIncludesOneAboveIt) {
    const auto layers = ReadLayerTable();
    ASSERT_FALSE(layers.empty());
    const fs::path src = fs::path(LUMOVEX_SOURCE_DIR) / "src";
    // Takes only quoted includes, so system headers in angle brackets are not checked, and a line
    // starting with "//" does not match.
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        const std::string own = LayerOf(layers, file);
        const std::set<std::string> allowed = Reachable(layers, own);
        std::istringstream text(ReadText(entry.path()));
        std::string line;
        for (int number = 1; std::getline(text, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            ++checked;
            const std::string target = match[1];
            // The target is looked up as a path from src/. A header named without its folder
            // therefore belongs to no layer and fails the next check.
            const std::string used = LayerOf(layers, target);
            EXPECT_FALSE(used.empty()) << "src/" << file << ":" << number << " includes \"" << target
                                       << "\", which is in no layer";
            if (used.empty()) continue;
            EXPECT_TRUE(allowed.count(used)) << "src/" << file << ":" << number << " (layer " << own
                                             << ") includes \"" << target << "\" of the higher layer " << used;
        }
    }
    // Guards against passing with nothing checked, for example if the pattern stopped matching.
    EXPECT_GT(checked, 100);
}

}  // namespace
