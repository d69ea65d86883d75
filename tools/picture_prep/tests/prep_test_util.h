#pragma once
// Helpers shared by the picture tool's tests: temporary folders, small palette images
// drawn from text, and a reader for the picture XML the tool writes.

#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <vector>

#include "prep_core.h"

// A fresh temporary folder, removed with everything in it at destruction.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    const std::string& Path() const { return mPath; }
    std::string File(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// A palette image from rows of characters: '.' is outside the picture, any other
// character is a palette colour (the same character, the same colour).
TPaletteImage PaletteFromRows(const std::vector<std::string>& rows);
// The same rows as an ABGR8888 image.
TPrepImage ImageFromRows(const std::vector<std::string>& rows);
// The colour used for a row character.
uint32_t RowColor(char c);

// One "rect" element of a picture XML, read back as the game reads it.
struct TXmlRegion {
    TPrepRect rect;
    TPrepRect previewRect;
    TPrepRect numberRect;
    uint32_t color = 0;
    uint32_t key = 0;
    int colorIndex = -1;
    bool complete = false;  // every attribute present and well formed
};
struct TXmlPicture {
    bool loaded = false;
    std::string name;
    std::string strokeName;
    std::vector<TXmlRegion> regions;
};
TXmlPicture ReadPictureXml(const std::string& path);

// Runs a shell command; answers its exit status (or -1) and what it wrote to stderr.
int RunCommand(const std::string& command, std::string& errorText);
