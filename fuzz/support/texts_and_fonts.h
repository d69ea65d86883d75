#pragma once
// The terminology and the fonts the game's windows and pages name, read once per process
// from the shipped files, as start-up reads them, so that a target's texts are looked up
// and drawn in the game's fonts.

#include "data/terminology.h"
#include "data/xml.h"
#include "gfx/fonts/font_registry.h"

namespace fuzz {

inline void LoadTextsAndFonts() {
    static const bool loaded = [] {
        GetTerminology()->Load("termins.xml");
        GetFontRegistry()->Load(LoadXmlFile("fonts.xml"));
        return true;
    }();
    (void)loaded;
}

}  // namespace fuzz
