#pragma once
// Fills a StaticImage from an image element of a description. The texture is named, not
// loaded: the owner loads it later.

#include <string>

class StaticImage;
class TiXmlElement;

// Texture name = prefix + "filename" (or "image"); "x", "y", "pos_is_center"; "angle"
// (whole degrees); "alpha"; "visible" (or "v"); "trancex", "trancey"; "scx", "scy"
// (both or neither); "tcx", "tcy" (custom centre, both or neither); "additive" when present.
// A null element changes nothing.
void ReadStaticImageXml(const std::string& prefix, const TiXmlElement* element, StaticImage& image);
