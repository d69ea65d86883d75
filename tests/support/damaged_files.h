#pragma once
// The ways a saved file with a CRC in front arrives damaged: cut short, a bit flipped in
// its check value or in its data, garbage of its length, a folder where the file was.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct TDamagedFile {
    std::string what;
    // The bytes that stand in the file's place; with `folder` set, a folder stands there
    // instead, holding one file.
    std::string bytes;
    bool folder = false;
};

// The damaged forms of a good file; `dataOffset` names a byte of its data (past the CRC)
// to flip a bit of.
inline std::vector<TDamagedFile> DamagedForms(const std::string& good, size_t dataOffset) {
    std::vector<TDamagedFile> forms;
    for (size_t size : {0, 3, 20, 38}) {
        if (size < good.size()) forms.push_back({"cut to " + std::to_string(size) + " bytes", good.substr(0, size)});
    }
    std::string crc = good;
    crc[1] = static_cast<char>(crc[1] ^ 0x10);
    forms.push_back({"a flipped bit in the check value", crc});
    std::string data = good;
    data[dataOffset] = static_cast<char>(data[dataOffset] ^ 0x01);
    forms.push_back({"a flipped bit in the data", data});
    std::string random(good.size(), '\0');
    uint32_t state = 12345;
    for (char& c : random) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    forms.push_back({"random bytes", random});
    forms.push_back({"a folder in the file's place", "", true});
    return forms;
}

}  // namespace testsupport
