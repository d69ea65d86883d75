#pragma once
// The colour-number sheets of the paintable picture: one 64 x 64 cell per colour index,
// 10 cells to a row, cell n showing the number n + 1 (players count colours from 1).
//
// "plain" cells hold the number as white coverage on transparent, so the picture can tint
// it (black on white regions, a grey level on see-through ones). "bubble" cells, drawn for
// the magnified marker, put the white number on a dark round badge with a white rim: the
// marker is drawn untinted over whatever lies under the pointer, light or dark, and needs
// its own backdrop to stay readable.

#include <cstdint>
#include <string>
#include <vector>

enum class TNumberStyle { Plain, Bubble };

struct TRgbaImage {
    int32_t width = 0;
    int32_t height = 0;
    // Straight (not premultiplied) R, G, B, A bytes, row by row.
    std::vector<uint8_t> pixels;
};

// Where the number's ink must stay inside a cell, in cell pixels: one- and two-digit
// numbers share one size, longer ones shrink to fit longWidth.
struct TNumberBox {
    int32_t width = 0;
    int32_t height = 0;
    int32_t longWidth = 0;
};

TNumberBox NumberBoxFor(TNumberStyle style);

// Renders the sheet for colour indices 0 to count - 1 with the given TrueType font.
// False with a message when the font cannot be read or a number does not fit its cell.
bool BuildNumberSheet(const std::string& fontFile, TNumberStyle style, int32_t count, TRgbaImage& sheet,
                      std::string& error);

bool WriteRgbaPng(const TRgbaImage& image, const std::string& path, std::string& error);

// The whole tool: parses the arguments and writes the sheet. Answers the exit code;
// messages go to stderr.
int RunGameArt(const std::vector<std::string>& args);
