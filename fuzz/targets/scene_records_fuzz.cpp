// The running state that pieces of a room save into the scene's state and restore: a
// keyframe effector with its repeater (bound to a scene object), a tool with parts and
// subtools, and an arc motion. The first byte picks the kind, the rest is the record; the
// restored piece is run for a while, saved, and restored once more.

#include <tinyxml.h>

#include <cstdlib>

#include "data/buffer.h"
#include "fuzz_support.h"
#include "record_kinds.h"
#include "scene/effector.h"
#include "scene/engine_context.h"
#include "scene/objects/object.h"
#include "scene/tool.h"
#include "scene/trajectory_mover.h"

namespace {

// The shipped garden's breathing moon, and a tool in two parts with two subtools.
constexpr const char* kEffectorXml = R"(<effector name="moonglow" loop="1" play="0">
  <key id="o" time="0" value="1"/><key id="o" time="1.5" value="0.8"/><key id="o" time="3" value="1"/>
  <key id="x" time="0" value="10"/><key id="x" time="2" value="40"/><key id="s" time="0" value="1"/>
  <repeater type="vartime" stime="2" soffset="1" time="7" offset="2"/></effector>)";
// The ids "a" and "b" in the subtools list are the ones TToolPiece::Run passes to
// GetInventoryImage, CollectPart and UncollectSubtool, so a change of id here must be made there
// too.
constexpr const char* kToolXml = R"(<tool id="gatekey" folder="gatekey" imginv="/inv" imgfly="/fly" hx="52" hy="50"
  parts="2" subtools="a,gatekey/inv,gatekey/fly;b,gatekey/inv,gatekey/fly">
  <tool id="half1" img="tools/gatekey/inv"/><tool id="half2" img="tools/gatekey/fly"/></tool>)";

// The returned element belongs to the document, so the caller must keep the document alive while
// reading it. Both texts passed in are constants above, not fuzz input, so a text that yields no
// root is a mistake in this file and stops the run at once.
const TiXmlElement* Element(TiXmlDocument& document, const char* xml) {
    document.Parse(xml);
    if (document.RootElement() == nullptr) std::abort();
    return document.RootElement();
}

// The effector is given the address of the member beside it, so a piece must stay where it was
// built: a copied or moved one would still point at the old target. Members are destroyed in
// reverse order, so the target, declared first, outlives the effector that points to it.
struct TEffectorPiece {
    TEffectorPiece() {
        TiXmlDocument document;
        effector.LoadFromXml(Element(document, kEffectorXml));
        effector.SetTarget(&target);
    }
    // Twelve steps of 0.25 make 3 seconds, which is the time of the last "o" key. The repeater is
    // asked for anew at each step and skipped when there is none.
    void Run() {
        for (int step = 0; step < 12; ++step) {
            effector.Update(0.25f);
            if (TRepeater* repeater = effector.GetRepeater()) repeater->Update(0.25f);
        }
        target.GetX();
        target.GetAlpha();
    }
    TObject target;
    TEffector effector;
};

struct TToolPiece {
    TToolPiece() {
        TiXmlDocument document;
        tool.LoadFromXml(Element(document, kToolXml));
        tool.LoadTextures();
    }
    // The answers are dropped, since the run looks for crashes and not for right values. The
    // queries come before Take, so they meet the tool just as LoadState left it, or as the
    // constructor did when a seed is being made.
    void Run() {
        tool.GetActiveId();
        tool.IsUsable();
        tool.WillBeUsable();
        tool.GetPointerImage();
        tool.GetInventoryImage("a");
        tool.GetInventoryImage("");
        tool.GetHotSpot();
        tool.GetHandOffset();
        tool.Take();
        tool.Update(0.5f);
        tool.DrawPass1(100, 100, 0, 0);
        tool.DrawPass2(100, 100, 0, 0);
        tool.CollectPart("b");
        tool.UncollectSubtool("a");
        tool.Apply();
    }
    TTool tool;
};

struct TArcPiece {
    // The motion is already started when a record is loaded, so LoadState works over a running arc
    // and not over a blank one.
    TArcPiece() { motion.Start(TArcRect{100, 80, 300, 120}, 30.0f, 300.0f, 2.0f, true, true, 3); }
    void Run() {
        for (int step = 0; step < 12; ++step) motion.Update(0.25f);
    }
    TArcMotion motion;
};

// These overloads give the three pieces one spelling, though the effector calls its reader
// RestoreState and the others LoadState. The templates below pick by piece type, so a new piece
// needs its own pair.
void Restore(TEffectorPiece& piece, TBaseBuffer& record) { piece.effector.RestoreState(record); }
void Save(TEffectorPiece& piece, TBaseBuffer& record) { piece.effector.SaveState(record); }
void Restore(TToolPiece& piece, TBaseBuffer& record) { piece.tool.LoadState(record); }
void Save(TToolPiece& piece, TBaseBuffer& record) { piece.tool.SaveState(record); }
void Restore(TArcPiece& piece, TBaseBuffer& record) { piece.motion.LoadState(record); }
void Save(TArcPiece& piece, TBaseBuffer& record) { piece.motion.SaveState(record); }

// The piece runs whatever Restore made of the record, damaged or not. The second restore goes into
// a newly built piece, so nothing left over from the first run can hide a gap in what was saved.
// The caller also gets the saved bytes, and nothing is compared here.
template <typename Piece>
void RestoreRunSave(TBaseBuffer& record, TBaseBuffer& saved) {
    Piece piece;
    Restore(piece, record);
    piece.Run();
    Save(piece, saved);
    Piece again;
    Restore(again, saved);
}

template <typename Piece>
void SeedOf(TBaseBuffer& record) {
    // Running before saving puts a state from mid-play into the seed, not the one the constructor
    // sets up.
    Piece piece;
    piece.Run();
    Save(piece, record);
}

// Both functions of a row must be made for the same piece. Their types are alike in every row, so
// a mixed pair would compile and write seeds of one kind under the name of another.
const fuzz::TRecordKind kKinds[] = {
    {"effector", RestoreRunSave<TEffectorPiece>, SeedOf<TEffectorPiece>},
    {"tool", RestoreRunSave<TToolPiece>, SeedOf<TToolPiece>},
    {"arc_motion", RestoreRunSave<TArcPiece>, SeedOf<TArcPiece>},
};

void WriteSeeds() { fuzz::WriteKindSeeds(kKinds); }

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer, WriteSeeds);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RestoreKind(kKinds, data, size);
    // The pieces are locals of RestoreRunSave, so they are already destroyed when the globals go.
    ReleaseSceneGlobals();
    return 0;
}
