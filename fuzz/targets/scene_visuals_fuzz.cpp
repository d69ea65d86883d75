// The animated and effect scene objects: room objects read from the input into a room,
// their textures loaded from the shipped pictures, two seconds of updates with clicks,
// moves and drags among them, a drawing pass now and then, and each object's record
// restored into a freshly loaded copy. Input after a NUL byte is a record of its own,
// restored into every object of the copy as a damaged save would be.

#include <string>
#include <vector>

#include "data/buffer.h"
#include "fuzz_support.h"
#include "scene/engine_context.h"
#include "scene/executer.h"
#include "scene/room.h"
#include "scene/scene_mouse_event.h"

namespace {

// Each row is a seed's name and the objects alone; WriteSeeds adds the room and Objects elements
// around them, so a row must not bring its own.
const char* const kSeeds[][2] = {
    {"frames", R"(<object type="cadrobj" anim="rooms/garden/firefly" w="32" h="32" frames="4" speed="0.1" loop="2"
        timed="1" ctime="0.1,0.2"/><object type="doublescorecounter" anim="rooms/garden/firefly" w="32" h="32"
        time="1"/><object type="cadritemsobj" active="1" speed="0.1" count="2"><object name="rooms/garden/pot"/>
        <object/></object><object type="seq_show" active="1" showtime="0.2" delaytime="0.1"><object/><object/>
        </object><object type="animfile"><object cob="1" w="50" h="50"/></object>)"},
    {"fades", R"(<object type="hidden" name="rooms/garden/moon" active="1" animtype="flipflop" minalpha="0.2"
        speed="0.3" pause="0.2" soundasteps="btnclick"/><object type="hidden" animtype="flashrepeat" speed="0.2"/>
        <object type="switcher" names="rooms/garden/pot;rooms/garden/gate" poss="10,10" speed="0.3" delay="0.4"
        activate="1" onclick="1" cob="1" w="100" h="100"/>)"},
    {"scrolls", R"(<object type="cloud" rect="0,0,1366,400" imgback="rooms/garden/sky" imgclouds="rooms/garden/hedge"
        speed="-40" imgclouds2="rooms/garden/moon" speed2="25" up="1"/><object type="uv_obj"
        name="rooms/garden/moon" u1="-0.5" u2="2.25" v1="0.5" v2="3" angle="30"/><object type="uvspin_obj"
        name="rooms/garden/pot" time="0.5" stime="0.2" asc="0"/>)"},
    {"moves", R"(<object type="animlinemover" filename="rooms/garden/firefly" cadr_width="32" cadr_height="32"
        frames="4" speed="0.1" test="1"><movedat pause="0.1" diff="0.3" startX="0" startY="0" endX="100" endY="50"
        time="0.4"/><movedat sflp="1" endX="10" endY="10" time="0.3" dont_move="0"/></object><object type="anim"
        filename="rooms/garden/firefly" play="1"/>)"},
    {"images", R"(<object type="udflex" name="rooms/garden/lantern" x="100" y="300"/><object type="asterix"
        name="rooms/garden/moon" active="1" rot_time="0.5" clockwise="0"/><object type="focuser"
        name="rooms/garden/pot" a="0.7" time="0.2" active="1"/><object type="light_obj" name="rooms/garden/moon"
        mina="0.3" maxa="0.9" mint="0" maxt="0.1"/>)"},
    {"emitters", R"(<object type="particle" particle="particles/sparkle.ini" active="1" points="10.10;80.10;80.60"/>
        <object type="particle" particle="particles/sparkle.ini" active="1" name="rooms/garden/moon"/>
        <object type="rotator" active="1" turns="3" time="0.5"><img filename="rooms/garden/moon" x="5" y="5"/>
        </object><object type="delay_loops_sound" active="1" sound="btnclick" delays="0.2,0.1" loop="-1"/>)"},
};

void WriteSeeds() {
    // The seeds hold no NUL byte, so each is read as a room without a damaged record; that part is
    // left for the fuzzer to add.
    for (const auto& seed : kSeeds) fuzz::WriteSeed(seed[0], std::string("<room><Objects>") + seed[1] + "</Objects></room>");
}

// The periods 7, 5 and 11 share no factor with the four points, so clicks, moves and drags each
// reach all of them: clicks at steps 0, 7, 14 and 21 land on points 0, 3, 2 and 1. With a period
// of 4 or 8 every click would hit the first point. At step 0 all the events and a draw fall
// together, and when several share a step they go in the order click, move, drag.
void Play(TRoom& room) {
    const int32_t points[][2] = {{20, 20}, {60, 30}, {300, 200}, {700, 500}};
    for (int step = 0; step < 60; ++step) {
        room.Update(1.0f / 30.0f);
        const int32_t* p = points[step % 4];
        TSceneMouseEvent event;
        event.x = p[0];
        event.y = p[1];
        if (step % 7 == 0) room.OnClick(event);
        if (step % 5 == 0) room.OnMouseMove(event);
        if (step % 11 == 0) room.OnMouseDrag(event);
        // Four drawing passes in a run, at steps 0, 15, 30 and 45.
        if (step % 15 == 0) room.Draw();
    }
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsRenderer | fuzz::kNeedsSound, WriteSeeds);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The length is passed along so that the string keeps NUL bytes; built from the pointer alone
    // it would end at the first one and the record would be lost.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    // Without a NUL, split is npos and substr takes the whole input as the room. For seven bytes
    // of room, a NUL and two more bytes, split is 7 and the record starts at index 8.
    fuzz::WriteInput("assets/rooms/fuzz.xml", input.substr(0, split));
    RegisterExecuters();
    {
        TRoom room;
        room.LoadFile("rooms/fuzz.xml");
        room.LoadTextures(0);
        room.Show();
        Play(room);

        // The copy comes from the same file as the played room, which is what lets their objects
        // be paired by index below.
        TRoom copy;
        copy.LoadFile("rooms/fuzz.xml");
        copy.LoadTextures(0);
        const auto& played = room.GetObjects();
        const auto& fresh = copy.GetObjects();
        // The loop ends with the shorter list, so the two rooms need not hold the same number of
        // objects after play.
        for (size_t i = 0; i < played.size() && i < fresh.size(); ++i) {
            // One buffer per object keeps a record that is read short or too far from shifting the
            // next object's.
            TBufferBin record;
            played[i]->SaveState(record);
            fresh[i]->RestoreWholeState(record);
        }
        if (split != std::string::npos) {
            for (const auto& object : fresh) {
                // Built again for each object, so that every one reads the record from its first
                // byte. It goes over the good state restored above, and a NUL at the very end of
                // the input gives an empty record, which is still tried.
                TBufferBin damaged;
                for (size_t i = split + 1; i < input.size(); ++i) damaged.WriteByte(static_cast<uint8_t>(input[i]));
                object->RestoreWholeState(damaged);
            }
        }
        // Shown after the restores, unlike the first room before its play, so that Show also has
        // to cope with restored and damaged states.
        copy.Show();
        Play(copy);
    }
    // Both rooms are gone by here: the block above ends their lives before the globals they were
    // played with are released.
    ReleaseSceneGlobals();
    return 0;
}
