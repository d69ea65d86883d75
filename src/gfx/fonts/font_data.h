#pragma once
// One parsed font descriptor: the character map for 8-bit text, the default point size and
// the ordered list of named layers. A layer is one glyph sheet with per-character records
// (where the glyph lies in the sheet, its offset, advance, kerning and draw order) and
// layer-wide metrics, colours, tags and the point sizes it applies to. Metrics and point
// sizes read from the file are kept within the largest sheet's side. ImageFont objects
// share one FontData through its reference count.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/fonts/desc_parser.h"
#include "gfx/texture.h"

class FontData;

class CharData {
public:
    CharData() = default;
    CharData(const CharData&) = delete;
    CharData& operator=(const CharData&) = delete;
    virtual ~CharData() = default;

    // The kerning amounts against the characters of one high byte, or null.
    const int8_t* GetKerningRow(uint32_t highByte) const;
    int8_t* KerningRowForWriting(uint32_t highByte);

    int32_t imageX = 0;
    int32_t imageY = 0;
    int32_t imageW = 0;
    int32_t imageH = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    std::vector<std::unique_ptr<std::array<int8_t, 256>>> kerningRows;
    int32_t width = 0;
    int32_t order = 0;
};

using CharBlock = std::array<CharData, 256>;

class FontLayer {
public:
    explicit FontLayer(FontData* owner) : owner(owner) {}
    // Every setting but the glyph table, which starts empty; the image is shared.
    FontLayer(const FontLayer& other);
    FontLayer& operator=(const FontLayer&) = delete;
    virtual ~FontLayer() = default;

    // The record of a 16-bit character code, making its block when needed.
    CharData& Glyph(char16_t code);
    // The record, or null when its block was never made.
    const CharData* FindGlyph(char16_t code) const;
    const CharBlock* Block(uint32_t highByte) const { return highByte < 256 ? glyphs[highByte].get() : nullptr; }
    // The largest h + offset y over every record (0 without records).
    void RecomputeGlyphHeight();

    FontData* owner = nullptr;
    std::vector<std::u16string> requiredTags;
    std::vector<std::u16string> excludedTags;
    std::array<std::unique_ptr<CharBlock>, 256> glyphs;
    uint32_t colorMult = 0xFFFFFFFFu;
    uint32_t colorAdd = 0;
    TTextureHandle image;
    int32_t drawMode = -1;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t spacing = 0;
    int32_t minPointSize = -1;
    int32_t maxPointSize = -1;
    int32_t pointSize = 0;
    int32_t ascent = 0;
    int32_t ascentPadding = 0;
    int32_t glyphHeight = 0;
    int32_t lineSpacingOffset = 0;
    int32_t baseOrder = 0;
};

class FontData : public DescParserW {
public:
    FontData();
    ~FontData() override;

    // Keeps the first error of the file for the log (with the file name) and answers false.
    bool Error(const std::u16string& text) override;
    bool RunCommand(ListDataElement& command) override;

    // Reads the descriptor once; a second call answers false and does nothing. Answers
    // whether the file was read without a failing command.
    bool LoadFromFile(const std::string& fileName);
    // A single element naming a layer (upper-cased raw text); null otherwise.
    FontLayer* FindLayer(const DataElement& element);

    void AddReference() { ++mReferences; }
    // One reference less; the last one deletes the data.
    void Release();
    int32_t GetReferenceCount() const { return mReferences; }

    bool IsLoaded() const { return mLoaded; }
    int32_t GetDefaultPointSize() const { return mDefaultPointSize; }
    uint8_t MapChar(uint32_t code) const { return mCharMap[code & 0xFF]; }
    const std::vector<std::unique_ptr<FontLayer>>& GetLayers() const { return mLayers; }
    const std::string& GetFileName() const { return mFileName; }
    size_t CachedImageCount() const { return mTextureCache.size(); }

private:
    bool InvalidType() { return Error(u"Invalid Paramater Type"); }
    bool ReadInt(const DataElement& element, int32_t& out);
    bool NameLayer(const DataElement& element, FontLayer* layer);
    bool SetImage(FontLayer& layer, const std::u16string& path);
    bool SetImageMap(FontLayer& layer, const ListDataElement& command);
    bool SetKerningPairs(FontLayer& layer, const ListDataElement& command);

    bool mLoaded = false;
    int32_t mReferences = 0;
    int32_t mDefaultPointSize = 0;
    std::array<uint8_t, 256> mCharMap{};
    std::map<std::string, TTextureHandle> mTextureCache;
    std::vector<std::unique_ptr<FontLayer>> mLayers;
    std::map<std::u16string, FontLayer*> mLayerNames;
    std::string mFileName;
    bool mErrorLogged = false;
};
