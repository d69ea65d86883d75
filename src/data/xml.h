#pragma once
// Reading the XML descriptions: loaders that open a document through the file layer,
// attribute getters with defaults (and optional alternative names), readers of compact
// attribute lists, and child-element iteration. Nothing here fails loudly: a missing file
// is logged and yields null, a missing attribute yields the caller's default.

#include <tinyxml.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/saturate.h"

// A colour as four floats from 0 to 1.
struct TColor4f {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct TFloatPair {
    float x = 0.0f;
    float y = 0.0f;
};

// The deepest nesting of elements a document may have; no file of the game comes near.
inline constexpr int32_t kMaxXmlDepth = 256;

// Loads a file into the document: the name goes through the file layer, CR LF and lone
// CR become LF, then the text is parsed. Errors are the document's own: "Failed to open
// file" (missing file or short read) and "Error document empty." (empty file). A text
// whose elements nest deeper than kMaxXmlDepth is not parsed: logged ("XML file <name>
// nests its elements deeper than 256 levels: not read"), with TinyXML's element error.
bool LoadXmlDocument(TiXmlDocument& document, const std::string& name);

// A new document in the slot, loaded from the file; answers its first element (null when
// it has none). On failure logs, deletes the document, nulls the slot and answers null.
TiXmlElement* LoadXmlRoot(const std::string& name, TiXmlDocument*& slot);
// The same into a slot that owns the document: a file that loads but holds no element
// leaves a document too, which every way out of the reader then frees.
TiXmlElement* LoadXmlRoot(const std::string& name, std::unique_ptr<TiXmlDocument>& slot);
// Like LoadXmlRoot with the one shared document slot: the element returned stays valid
// until the next call.
TiXmlElement* LoadXmlFile(const std::string& name);

// The attribute's text when it exists (even when empty), else the default.
std::string XmlAttrString(const TiXmlElement* element, const std::string& name,
                          const std::string& def);
void XmlAttrStringRef(const TiXmlElement* element, const std::string& name,
                      const std::string& def, std::string& out);

// Every number read from a description is kept in a range the engine can compute with:
// a value outside it is clamped to its nearer end, and a value that is not a number (NaN,
// an infinity) gives the reader's default. Unless a reader is given a range of its own,
// the range is that of coordinates (positions, sizes, offsets, and every other number a
// description holds: times, speeds, ids), whose sums and whose products with a factor
// stay within 32 bits. Defaults are the caller's and are not bounded.
struct TXmlRange {
    double min;
    double max;
};
inline constexpr TXmlRange kXmlCoordinates{-kMaxCoordinate, kMaxCoordinate};
// Scales and other factors a coordinate is multiplied by: a picture scaled that much is far
// larger than any screen, and the product stays far inside 32 bits (1 << 20 times 1 << 6).
inline constexpr int32_t kMaxXmlFactor = 1 << 6;
inline constexpr TXmlRange kXmlFactors{-kMaxXmlFactor, kMaxXmlFactor};
// Counts of things that are made, kept or walked one by one (frames, rows, columns, items,
// repeats): at most `max`, which the reader of each names from what it costs, and never
// below -1, which some descriptions write for "not given".
constexpr TXmlRange XmlCountUpTo(int32_t max) { return TXmlRange{-1.0, static_cast<double>(max)}; }
// Things laid out side by side on the screen (rows, columns): no more than the pixels of a
// line of a large screen, so that a product of two of them stays within 32 bits.
inline constexpr int32_t kMaxXmlScreenCount = 1 << 12;

// The bound every getter applies, for numbers a reader takes from a text of its own.
int32_t BoundXmlInt(int64_t value, const TXmlRange& range = kXmlCoordinates);
float BoundXmlFloat(double value, float def, const TXmlRange& range = kXmlCoordinates);

// The getters below take the text under `name`, or under `alternative` when the first is
// missing or empty; no text at all gives the default.
// True exactly for "1" and "true".
bool XmlAttrBool(const TiXmlElement* element, const std::string& name, bool def,
                 const std::string& alternative = std::string());
int32_t XmlAttrInt(const TiXmlElement* element, const std::string& name, int32_t def,
                   const std::string& alternative = std::string());
int32_t XmlAttrInt(const TiXmlElement* element, const std::string& name, int32_t def,
                   const TXmlRange& range, const std::string& alternative = std::string());
uint32_t XmlAttrUnsigned(const TiXmlElement* element, const std::string& name, uint32_t def,
                         const std::string& alternative = std::string());
float XmlAttrFloat(const TiXmlElement* element, const std::string& name, float def,
                   const std::string& alternative = std::string());
float XmlAttrFloat(const TiXmlElement* element, const std::string& name, float def,
                   const TXmlRange& range, const std::string& alternative = std::string());
// A whole number, or, when the value has a fractional part, that fraction of the total
// (rounded half away from zero; the whole part is ignored).
int32_t XmlAttrIntOrFraction(const TiXmlElement* element, const std::string& name, int32_t total,
                             int32_t def, const std::string& alternative = std::string());
// "r.g.b.a" as integers 0-255 (taken as unsigned; above 255 a component is above 1, up to
// the range of coordinates), or one hexadecimal AARRGGBB number whose alpha byte 0 means
// opaque. A text that is neither gives the default.
TColor4f XmlAttrColor(const TiXmlElement* element, const std::string& name, const TColor4f& def);
// Four decimal integers joined by the separator, each within the range of coordinates;
// true when all four were read (those read before a mismatch are stored all the same). A
// missing or empty attribute leaves `out` untouched.
bool XmlAttrInt4(int32_t (&out)[4], const std::string& separator, const TiXmlElement* element,
                 const std::string& name);
// The same scan of `count` integers in a text of the caller's (as "%d,%d" would read them,
// but bounded).
bool ScanXmlInts(const std::string& text, const std::string& separator, int32_t* out, size_t count);
// SplitString of the attribute's text (empty when missing).
int32_t XmlAttrSplit(const TiXmlElement* element, const std::string& name, char delimiter,
                     std::vector<std::string>& list);

// "x,y; x,y; ..." appended to the list; each number may be an expression and is kept within
// the range of coordinates (one that is not a number gives 0). Items with fewer than two
// comma-separated parts are skipped.
void XmlPointList(const TiXmlElement* element, const std::string& name, std::vector<TPoint>& list);
void XmlFloatPairList(const TiXmlElement* element, const std::string& name,
                      std::vector<TFloatPair>& list);
// "a; b; ..." of plain decimal numbers appended to the list, bound as the pairs are. Some
// lists are joined by another character.
void XmlFloatList(const TiXmlElement* element, const std::string& name, std::vector<float>& list,
                  char delimiter = ';');

// Appends the child elements of that name, in document order.
void XmlChildElements(const TiXmlElement* element, const std::string& childName,
                      std::vector<const TiXmlElement*>& list);
void XmlChildElements(TiXmlElement* element, const std::string& childName,
                      std::vector<TiXmlElement*>& list);
// The text of the element's first child when that is a text node, else empty.
std::string XmlElementText(const TiXmlElement* element);

// A number with at most one operator: the sum around the last "+", else the difference
// around the last "-" that is not the first character, else the number itself. The
// integer one saturates at the ends of the 32-bit range; neither is bounded further.
int32_t EvalIntExpr(const std::string& text);
float EvalFloatExpr(const std::string& text);
