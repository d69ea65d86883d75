#pragma once
// What every fuzz target shares. A target is one reader of outside data driven by
// libFuzzer: each input is written where the reader looks for its file, the reader loads
// it, and the target then uses what was loaded the way the game does (draws it, plays it,
// saves it again), so that a value the reader let through shows its consequences too.
//
// Each process runs in a sandbox of its own: a temporary folder that is the current
// directory and the save folder, with the staged asset tree mirrored into its assets/
// folder (real folders, a link per file), so that inputs can be written anywhere in the
// tree beside the shipped files they refer to. The log writes to /dev/null and SDL's log
// output is dropped, unless LUMOVEX_FUZZ_LOG is set.
//
// What does not depend on the input is made once, before the first input, so that an
// input's run is the reader and its first use: the renderer, the sound system, and the
// shipped textures, which stay loaded (as the game's preload list keeps its own) instead
// of being decoded again for every input that names them. Each input's run must also give
// back every allocation it makes: libFuzzer runs an input whose mallocs outnumber its frees
// a second time and then scans the whole heap for leaks, which costs more than most runs.
//
// A target file holds:
//   LUMOVEX_FUZZ_SETUP(<TFuzzNeeds>, <seed writer or nullptr>);
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { ... }
// The seed writer makes seed inputs with the game's own writers; it runs instead of the
// fuzzer when LUMOVEX_FUZZ_SEEDS names a folder (scripts/fuzz.sh does that).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

enum TFuzzNeeds : uint32_t {
    kNeedsFiles = 0,
    // SDL video on the dummy driver, a hidden window and the software renderer as the
    // renderer record, for readers that make textures.
    kNeedsRenderer = 1u << 0,
    // The OpenAL loopback device, for readers that open sound streams.
    kNeedsSound = 1u << 1,
    // The shipped pictures in the sandbox at a twentieth of their sides: every
    // "pictures/<name>.xml" names images made from the shipped ones at that scale (its
    // preview's at a fiftieth), with its rectangles scaled alike. A picture keeps the
    // regions, colours and numbers of the shipped one, at a four-hundredth of the pixels
    // that every load, fill and draw goes over. Implies the renderer.
    kNeedsSmallPictures = 1u << 2,
    // The shipped terminology and fonts, read as start-up reads them, for targets whose
    // windows and pages look their texts up and draw them. Implies the renderer.
    kNeedsTexts = 1u << 3,
};

using TSeedWriter = void (*)();

// Once per process, before the first input. The sandbox becomes the current directory, so
// the fuzzer's own arguments that name files (inputs, corpus folders, the artifact prefix)
// are made absolute first, and crash files go where the fuzzer was started unless an
// artifact prefix says otherwise.
void Setup(int* argc, char*** argv, uint32_t needs, TSeedWriter seedWriter);

// Writes the bytes to the path below the sandbox ("assets/..." or "user:..."), making its
// folders; answers the full path.
std::string WriteInput(const std::string& name, const uint8_t* data, size_t size);
std::string WriteInput(const std::string& name, const std::string& bytes);
// Files saved with a CRC: the input is the record, and the file gets the CRC-32 (seed 0)
// it needs in front, so that the fuzzer explores the record rather than the checksum (the
// buffer target takes files whose CRC is wrong).
std::string WriteInputWithCrc(const std::string& name, const uint8_t* data, size_t size);
// A file that a seed writer saved with a CRC, without it.
std::string ReadRecordAfterCrc(const std::string& name);
// Reads a file below the sandbox ("assets/..." or "user:..."); empty when missing.
std::string ReadFile(const std::string& name);
// The names of the shipped pictures' descriptions ("pictures/<name>.xml"), sorted.
std::vector<std::string> ShippedPictures();

// A point the target works out from positions and sizes the input gave (their sum, a few
// pixels beside one), kept within int32_t, so that the target's own arithmetic stays
// defined whatever they are.
inline int32_t ClampToInt(int64_t value) {
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}
// In a seed writer: keeps the bytes as the seed of that name.
void WriteSeed(const std::string& name, const std::vector<uint8_t>& bytes);
void WriteSeed(const std::string& name, const std::string& bytes);

}  // namespace fuzz

#define LUMOVEX_FUZZ_SETUP(needs, seedWriter)                   \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { \
        fuzz::Setup(argc, argv, needs, seedWriter);                \
        return 0;                                                  \
    }
