/*
 * Carries out the commands of a font descriptor and so fills the layers, their glyph records, the
 * character map and the default point size. LoadFromFile starts the inherited reader, which calls
 * RunCommand for each command; that checks the name and the argument count against a table and
 * then changes the font or the layer named first. The order of commands matters: a layer must be
 * created before it is addressed, and it needs its image before its image map and glyph blocks
 * before its kerning. A false answer from a command ends the file.
 */
#include "gfx/fonts/font_data.h"

#include <algorithm>
#include <cstdint>

#include "core/log.h"
#include "data/string_utils.h"
#include "gfx/draw_params.h"
#include "gfx/frame_sheet.h"
#include "gfx/texture_cache.h"
#include "platform/utf.h"

namespace {

const std::u16string kInvalidCount = u"Invalid Number of Parameters";
const std::u16string kUnknownCommand = u"Unknown Command";
const std::u16string kSizeMismatch = u"List Size Mismatch";
const std::u16string kUndefinedLayer = u"Undefined Layer";
const std::u16string kLayerExists = u"Layer Already Exists";
const std::u16string kImageFailed = u"Failed to Load Image";
const std::u16string kNoImage = u"Layer image not set";
const std::u16string kOutOfBounds = u"Image rectangle out of bounds";

// The cast is not checked, so callers must have made sure that the element is not a list.
const std::u16string& WordText(const DataElement& element) {
    return static_cast<const SingleDataElementW&>(element).GetText();
}

// Takes 64 bits because a running x position can grow past the 32-bit range. The digits and the
// minus sign are ASCII, so widening them one by one is enough.
std::u16string DecimalWord(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Metrics are pixels of a glyph sheet: kept within the largest sheet's side, so that
// scaling and adding them up stays far inside the 32-bit range.
int32_t Metric(int32_t value) { return std::clamp(value, -kMaxSheetSide, kMaxSheetSide); }

// A float of a colour command to its channel byte: times 255, cut toward zero, low 8 bits.
int32_t ChannelOf(float value) {
    // 0.5 gives 127.5 and so 127, 1.0 gives 255; values above 1 wrap, as 1.5 gives 382 and 382 &
    // 255 is 126.
    const double scaled = static_cast<double>(value) * 255.0;
    // The test is written in the negative so that NaN fails it too; converting a value outside the
    // range to an integer would be undefined.
    if (!(scaled > -2147483648.0 && scaled < 2147483648.0)) return 0;
    return static_cast<int32_t>(scaled) & 0xFF;
}

}  // namespace

// ---- CharData ---------------------------------------------------------------------------

const int8_t* CharData::GetKerningRow(uint32_t highByte) const {
    // Rows are chosen by the high byte of the second character, and null means that the row was
    // never written.
    if (highByte >= kerningRows.size() || !kerningRows[highByte]) return nullptr;
    return kerningRows[highByte]->data();
}

int8_t* CharData::KerningRowForWriting(uint32_t highByte) {
    // Entries added on the way to the wanted row stay null until they are written themselves.
    if (highByte >= kerningRows.size()) kerningRows.resize(highByte + 1);
    auto& row = kerningRows[highByte];
    if (!row) {
        row = std::make_unique<std::array<int8_t, 256>>();
        // Zero is no kerning, so the other 255 characters of a new row are unaffected by the one
        // pair that caused it.
        row->fill(0);
    }
    return row->data();
}

// ---- FontLayer --------------------------------------------------------------------------

FontLayer::FontLayer(const FontLayer& other)
    : owner(other.owner),
      requiredTags(other.requiredTags),
      excludedTags(other.excludedTags),
      colorMult(other.colorMult),
      colorAdd(other.colorAdd),
      image(other.image),
      drawMode(other.drawMode),
      offsetX(other.offsetX),
      offsetY(other.offsetY),
      spacing(other.spacing),
      minPointSize(other.minPointSize),
      maxPointSize(other.maxPointSize),
      pointSize(other.pointSize),
      ascent(other.ascent),
      ascentPadding(other.ascentPadding),
      glyphHeight(other.glyphHeight),
      lineSpacingOffset(other.lineSpacingOffset),
      baseOrder(other.baseOrder) {}

// The high byte picks the block and the low byte the record: 0x0416 is record 0x16 of block 4. A
// missing block is made here with all its 256 records, so this is the call for writing.
CharData& FontLayer::Glyph(char16_t code) {
    auto& block = glyphs[code >> 8];
    if (!block) block = std::make_unique<CharBlock>();
    return (*block)[code & 0xFF];
}

// Never makes a block. A non-null answer says only that the block exists, not that a command has
// described this very character.
const CharData* FontLayer::FindGlyph(char16_t code) const {
    const CharBlock* block = glyphs[code >> 8].get();
    return block != nullptr ? &(*block)[code & 0xFF] : nullptr;
}

void FontLayer::RecomputeGlyphHeight() {
    int32_t tallest = 0;
    bool any = false;
    for (const auto& block : glyphs) {
        if (!block) continue;
        for (const CharData& record : *block) {
            const int32_t bottom = record.imageH + record.offsetY;
            // The first record sets the value whatever its sign, so a layer whose bottoms are all
            // negative does not end up with 0. A height of 20 at offset 3 counts as 23.
            if (!any || bottom > tallest) tallest = bottom;
            any = true;
        }
    }
    glyphHeight = any ? tallest : 0;
}

// ---- FontData ---------------------------------------------------------------------------

FontData::FontData() {
    // Each byte stands for itself until a SetCharMap command changes its entry.
    for (int i = 0; i < 256; ++i) mCharMap[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
}

FontData::~FontData() {
    // The names hold plain pointers to the layers, so they go first; the cached textures go last,
    // after the layers that use them.
    mLayerNames.clear();
    mLayers.clear();
    mTextureCache.clear();
}

bool FontData::Error(const std::u16string& text) {
    // Only the first error of a file is logged: it is the one that explains the failure,
    // the later ones follow from it.
    if (!mErrorLogged) {
        mErrorLogged = true;
        LogPrintf(GetLog(), "font file %s: %s", mFileName.c_str(), Utf16ToUtf8(text).c_str());
    }
    // The base still records each text, so GetLastError gives the latest error while the log shows
    // the first.
    return DescParserW::Error(text);
}

// The call that drops the last reference deletes the object, so the caller must not touch it
// afterwards, and it has to live on the heap.
void FontData::Release() {
    if (--mReferences <= 0) delete this;
}

bool FontData::LoadFromFile(const std::string& fileName) {
    // A font that has loaded cannot be loaded a second time; one whose load failed gets past this
    // test.
    if (mLoaded) return false;
    ClearCommandText();
    // Has to be set before reading starts: Error logs this name, and SetImage finds image paths
    // from its directory.
    mFileName = fileName;
    mErrorLogged = false;
    mLoaded = ReadFile(fileName);
    return mLoaded;
}

// An unknown name is reported here, while a list gives null without a report; the callers answer
// both with InvalidType.
FontLayer* FontData::FindLayer(const DataElement& element) {
    if (element.IsList()) return nullptr;
    auto it = mLayerNames.find(ToUpperW(WordText(element)));
    if (it == mLayerNames.end()) {
        Error(kUndefinedLayer);
        return nullptr;
    }
    return it->second;
}

// Parses the word as it stands, so the name of a define is not replaced here, unlike in the list
// readers.
bool FontData::ReadInt(const DataElement& element, int32_t& out) {
    out = 0;
    if (element.IsList()) return false;
    return ParseIntW(WordText(element), out);
}

bool FontData::NameLayer(const DataElement& element, FontLayer* layer) {
    // The new layer joins the list first; a name in use keeps pointing at the earlier layer
    // and the new one is drawn all the same but cannot be addressed.
    mLayers.emplace_back(layer);
    const std::u16string name = ToUpperW(WordText(element));
    if (mLayerNames.count(name) != 0) {
        // The answer of Error is dropped on purpose of the return below: a name in use is
        // reported, but the file goes on loading.
        Error(kLayerExists);
        return true;
    }
    mLayerNames[name] = layer;
    return true;
}

bool FontData::SetImage(FontLayer& layer, const std::u16string& path) {
    const std::string joined = PathCombine(WideToMultiByte(path), PathDirectory(mFileName, false));
    // The cache is keyed by the joined path, so layers of this font that name the same sheet share
    // one texture.
    auto cached = mTextureCache.find(joined);
    if (cached != mTextureCache.end()) {
        layer.image = cached->second;
        return true;
    }
    // Glyph sheets need no alpha copy for hit tests.
    TextureAlphaCopy = false;
    TTextureHandle texture = GetTextureByName(joined, false);
    // Set back before the result is tested, so the failing return leaves the flag as the other
    // textures need it.
    TextureAlphaCopy = true;
    if (!texture) return Error(kImageFailed);
    layer.image = texture;
    mTextureCache[joined] = texture;
    return true;
}

bool FontData::SetImageMap(FontLayer& layer, const ListDataElement& command) {
    std::vector<std::u16string> chars;
    ListDataElement rects;
    if (!GetStringList(*command.At(2), chars) || !GetList(*command.At(3), rects)) return InvalidType();
    if (chars.size() != rects.Count()) return Error(kSizeMismatch);
    // The image supplies the bounds for the rectangles, so LayerSetImage has to come before this
    // command.
    if (!layer.image) return Error(kNoImage);
    const int64_t imageW = layer.image->GetWidth();
    const int64_t imageH = layer.image->GetHeight();
    bool invalid = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        std::vector<int32_t> r;
        if (chars[i].size() != 1 || !GetIntList(*rects.At(i), r) || r.size() != 4) {
            // A malformed entry is left out and the rest still apply; the failure is answered
            // after the loop.
            invalid = true;
            continue;
        }
        // The sums are made in 64 bits so that large numbers cannot overflow. An edge that touches
        // the border is allowed: on a sheet 128 wide, x 100 with width 28 passes.
        if (r[0] < 0 || r[1] < 0 || static_cast<int64_t>(r[0]) + r[2] > imageW ||
            static_cast<int64_t>(r[1]) + r[3] > imageH) {
            return Error(kOutOfBounds);
        }
        CharData& glyph = layer.Glyph(chars[i][0]);
        glyph.imageX = r[0];
        glyph.imageY = r[1];
        glyph.imageW = r[2];
        glyph.imageH = r[3];
    }
    // The height is derived from the image heights just written, so it has to follow the loop, and
    // it is also needed when some entries were left out.
    layer.RecomputeGlyphHeight();
    return invalid ? InvalidType() : true;
}

bool FontData::SetKerningPairs(FontLayer& layer, const ListDataElement& command) {
    std::vector<std::u16string> pairs;
    std::vector<int32_t> amounts;
    if (!GetStringList(*command.At(2), pairs) || !GetIntList(*command.At(3), amounts)) return InvalidType();
    if (pairs.size() != amounts.size()) return Error(kSizeMismatch);
    bool invalid = false;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].size() != 2) {
            invalid = true;
            continue;
        }
        const char16_t first = pairs[i][0];
        const char16_t second = pairs[i][1];
        // A pair whose first character has no glyph block yet has no record to hold its
        // kerning: only that pair is left out, the others still apply.
        if (!layer.glyphs[first >> 8]) continue;
        CharData& glyph = layer.Glyph(first);
        // The low 8 bits are read as a signed byte: -2 becomes 254 and is stored as -2 again,
        // while 200 comes out as -56. For the pair "AV" the entry is 0x56 of row 0 in the record
        // of A.
        glyph.KerningRowForWriting(second >> 8)[second & 0xFF] =
            static_cast<int8_t>(static_cast<uint8_t>(amounts[i] & 0xFF));
    }
    return invalid ? InvalidType() : true;
}

bool FontData::RunCommand(ListDataElement& command) {
    const DataElement& head = *command.At(0);
    if (head.IsList()) return Error(kUnknownCommand);
    const std::u16string word = ToUpperW(WordText(head));

    // The count includes the command word itself, so 3 means the word and two arguments.
    struct TCommand {
        const char16_t* name;
        size_t count;
    };
    static const TCommand kCommands[] = {
        {u"DEFINE", 3},
        {u"CREATEHORZSPANRECTLIST", 4},
        {u"SETDEFAULTPOINTSIZE", 2},
        {u"SETCHARMAP", 3},
        {u"CREATELAYER", 2},
        {u"CREATELAYERFROM", 3},
        {u"LAYERREQUIRETAGS", 3},
        {u"LAYEREXCLUDETAGS", 3},
        {u"LAYERPOINTRANGE", 4},
        {u"LAYERSETPOINTSIZE", 3},
        {u"LAYERSETIMAGE", 3},
        {u"LAYERSETDRAWMODE", 3},
        {u"LAYERSETCOLORMULT", 3},
        {u"LAYERSETCOLORADD", 3},
        {u"LAYERSETASCENT", 3},
        {u"LAYERSETASCENTPADDING", 3},
        {u"LAYERSETLINESPACINGOFFSET", 3},
        {u"LAYERSETOFFSET", 3},
        {u"LAYERSETSPACING", 3},
        {u"LAYERSETCHARWIDTHS", 4},
        {u"LAYERSETIMAGEMAP", 4},
        {u"LAYERSETCHAROFFSETS", 4},
        {u"LAYERSETKERNINGPAIRS", 4},
        {u"LAYERSETBASEORDER", 3},
        {u"LAYERSETCHARORDERS", 4},
    };
    const TCommand* found = nullptr;
    for (const TCommand& c : kCommands) {
        if (word == c.name) {
            found = &c;
            break;
        }
    }
    if (found == nullptr) return Error(kUnknownCommand);
    // From here on each argument up to the count exists, which is why the branches index the
    // command without testing its size.
    if (command.Count() != found->count) return Error(kInvalidCount);
    const std::u16string name = found->name;

    if (name == u"DEFINE") {
        const DataElement& key = *command.At(1);
        // A literal could not serve as a name, because ResolveAt takes literals as they are before
        // it searches the defines.
        if (key.IsList() || IsLiteral(WordText(key))) return InvalidType();
        // The old binding goes before the value is read, so a value cannot refer to the earlier
        // meaning of its own name.
        RemoveDefine(WordText(key));
        const DataElement& value = *command.At(2);
        if (value.IsList()) {
            auto* resolved = new ListDataElement();
            // Names inside the list are replaced now, not on use: after Define a 1 and Define b
            // (a, 2), b stays (1, 2) even when a is bound anew.
            if (!ResolveElements(static_cast<const ListDataElement&>(value), *resolved)) {
                delete resolved;
                return false;
            }
            return SetDefine(WordText(key), resolved);
        }
        // SetDefine takes ownership, so it needs a copy; the bound element still belongs to its
        // own define.
        if (const DataElement* bound = FindDefine(WordText(value))) return SetDefine(WordText(key), bound->Clone());
        // A word that is not bound is kept as written, with any quotes, which GetString takes off.
        return SetDefine(WordText(key), new SingleDataElementW(WordText(value)));
    }
    if (name == u"CREATEHORZSPANRECTLIST") {
        const DataElement& key = *command.At(1);
        std::vector<int32_t> rect;
        std::vector<int32_t> widths;
        // The rectangle must have four numbers, though its third is not used: the widths take its
        // place.
        if (key.IsList() || !GetIntList(*command.At(2), rect) || rect.size() != 4 ||
            !GetIntList(*command.At(3), widths)) {
            return InvalidType();
        }
        // Five elements a width: refused before the list is made.
        if (widths.size() > kMaxDefineElements / 5) return DefinesTooLarge();
        auto* list = new ListDataElement();
        // Each rectangle begins where the one before it ends: (10, 5, 0, 20) with widths 8 and 6
        // gives (10, 5, 8, 20) and (18, 5, 6, 20).
        int64_t x = rect[0];
        for (int32_t w : widths) {
            auto* item = new ListDataElement();
            item->Append(new SingleDataElementW(DecimalWord(x)));
            item->Append(new SingleDataElementW(DecimalWord(rect[1])));
            item->Append(new SingleDataElementW(DecimalWord(w)));
            item->Append(new SingleDataElementW(DecimalWord(rect[3])));
            list->Append(item);
            x += w;
        }
        return SetDefine(WordText(key), list);
    }
    if (name == u"SETDEFAULTPOINTSIZE") {
        int32_t size = 0;
        if (!ReadInt(*command.At(1), size)) return InvalidType();
        mDefaultPointSize = Metric(size);
        return true;
    }
    if (name == u"SETCHARMAP") {
        std::vector<std::u16string> sources;
        std::vector<std::u16string> targets;
        if (!GetStringList(*command.At(1), sources) || !GetStringList(*command.At(2), targets)) return InvalidType();
        if (sources.size() != targets.size()) return Error(kSizeMismatch);
        bool invalid = false;
        for (size_t i = 0; i < sources.size(); ++i) {
            if (sources[i].size() != 1 || targets[i].size() != 1) {
                invalid = true;
                continue;
            }
            // The map has 256 entries of one byte, so both characters are cut to their low byte.
            // Mapping a to A puts 65 in entry 97.
            mCharMap[sources[i][0] & 0xFF] = static_cast<uint8_t>(targets[i][0] & 0xFF);
        }
        return invalid ? InvalidType() : true;
    }
    if (name == u"CREATELAYER") {
        if (command.At(1)->IsList()) return InvalidType();
        return NameLayer(*command.At(1), new FontLayer(this));
    }
    if (name == u"CREATELAYERFROM") {
        if (command.At(1)->IsList()) return InvalidType();
        // The new name comes first and the source second. The source is looked up before the new
        // layer exists, so a layer cannot be its own source.
        FontLayer* source = FindLayer(*command.At(2));
        if (source == nullptr) return InvalidType();
        // The copy constructor carries over the settings and the image, not the glyph records.
        return NameLayer(*command.At(1), new FontLayer(*source));
    }

    // Every other command addresses a layer first.
    FontLayer* layer = FindLayer(*command.At(1));
    if (layer == nullptr) return InvalidType();
    const DataElement& arg = *command.At(2);

    if (name == u"LAYERREQUIRETAGS" || name == u"LAYEREXCLUDETAGS") {
        std::vector<std::u16string> tags;
        if (!GetStringList(arg, tags)) return InvalidType();
        auto& target = name == u"LAYERREQUIRETAGS" ? layer->requiredTags : layer->excludedTags;
        // Tags are added to those already there, including the ones copied from a source layer.
        for (const std::u16string& tag : tags) target.push_back(ToUpperW(tag));
        return true;
    }
    if (name == u"LAYERPOINTRANGE") {
        int32_t low = 0;
        int32_t high = 0;
        // Both limits are read before either is stored, so a bad second number leaves the layer
        // unchanged.
        if (!ReadInt(arg, low) || !ReadInt(*command.At(3), high)) return InvalidType();
        layer->minPointSize = Metric(low);
        layer->maxPointSize = Metric(high);
        return true;
    }
    if (name == u"LAYERSETIMAGE") {
        std::u16string path;
        if (!GetString(arg, path)) return InvalidType();
        return SetImage(*layer, path);
    }
    if (name == u"LAYERSETDRAWMODE") {
        int32_t mode = 0;
        if (!ReadInt(arg, mode) || (mode != 0 && mode != 1)) return InvalidType();
        layer->drawMode = mode;
        return true;
    }
    if (name == u"LAYERSETCOLORMULT" || name == u"LAYERSETCOLORADD") {
        std::vector<float> c;
        if (!GetFloatList(arg, c) || c.size() != 4) return InvalidType();
        // Channels go in the order given: (1, 0.5, 0, 1) is packed from 255, 127, 0 and 255.
        const uint32_t packed = TPackedColor(ChannelOf(c[0]), ChannelOf(c[1]), ChannelOf(c[2]), ChannelOf(c[3])).value;
        (name == u"LAYERSETCOLORMULT" ? layer->colorMult : layer->colorAdd) = packed;
        return true;
    }
    if (name == u"LAYERSETOFFSET") {
        std::vector<int32_t> offset;
        if (!GetIntList(arg, offset) || offset.size() != 2) return InvalidType();
        layer->offsetX = Metric(offset[0]);
        layer->offsetY = Metric(offset[1]);
        return true;
    }
    if (name == u"LAYERSETIMAGEMAP") return SetImageMap(*layer, command);
    if (name == u"LAYERSETKERNINGPAIRS") return SetKerningPairs(*layer, command);
    if (name == u"LAYERSETCHAROFFSETS") {
        std::vector<std::u16string> chars;
        ListDataElement offsets;
        if (!GetStringList(arg, chars) || !GetList(*command.At(3), offsets)) return InvalidType();
        if (chars.size() != offsets.Count()) return Error(kSizeMismatch);
        bool invalid = false;
        for (size_t i = 0; i < chars.size(); ++i) {
            std::vector<int32_t> xy;
            if (chars[i].size() != 1 || !GetIntList(*offsets.At(i), xy) || xy.size() != 2) {
                invalid = true;
                continue;
            }
            // The block is made if needed, so offsets may be given before the image map.
            CharData& glyph = layer->Glyph(chars[i][0]);
            glyph.offsetX = Metric(xy[0]);
            glyph.offsetY = Metric(xy[1]);
        }
        return invalid ? InvalidType() : true;
    }
    if (name == u"LAYERSETCHARWIDTHS" || name == u"LAYERSETCHARORDERS") {
        std::vector<std::u16string> chars;
        std::vector<int32_t> values;
        if (!GetStringList(arg, chars) || !GetIntList(*command.At(3), values)) return InvalidType();
        if (chars.size() != values.size()) return Error(kSizeMismatch);
        const bool widths = name == u"LAYERSETCHARWIDTHS";
        bool invalid = false;
        for (size_t i = 0; i < chars.size(); ++i) {
            if (chars[i].size() != 1) {
                invalid = true;
                continue;
            }
            // Widths and orders share this loop. Touching the record also creates its block, which
            // SetKerningPairs requires of a pair's first character.
            CharData& glyph = layer->Glyph(chars[i][0]);
            (widths ? glyph.width : glyph.order) = Metric(values[i]);
        }
        return invalid ? InvalidType() : true;
    }

    // The commands of one integer.
    int32_t value = 0;
    // Only the six commands named below get this far. A new table entry without a branch of its
    // own would also land here, and with an integer argument it would succeed without effect.
    if (!ReadInt(arg, value)) return InvalidType();
    value = Metric(value);
    if (name == u"LAYERSETPOINTSIZE") {
        layer->pointSize = value;
    } else if (name == u"LAYERSETASCENT") {
        layer->ascent = value;
    } else if (name == u"LAYERSETASCENTPADDING") {
        layer->ascentPadding = value;
    } else if (name == u"LAYERSETLINESPACINGOFFSET") {
        layer->lineSpacingOffset = value;
    } else if (name == u"LAYERSETSPACING") {
        layer->spacing = value;
    } else if (name == u"LAYERSETBASEORDER") {
        layer->baseOrder = value;
    }
    return true;
}
