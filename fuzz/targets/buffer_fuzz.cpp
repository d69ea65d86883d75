// The binary record reader: a file loaded with and without its CRC, then read as a mixed
// run of every kind of field the records hold, each field kind chosen by the byte before it.
// What was read is written into a second buffer, saved and loaded again: it must come back
// byte for byte.

#include <cstdlib>

#include "data/buffer.h"
#include "fuzz_support.h"

namespace {

constexpr const char* kFile = "user:fuzz.dat";

void WriteSeeds() {
    TBufferBin buffer;
    buffer.WriteByte(0);
    buffer.WriteString("Lumovex");
    buffer.WriteByte(1);
    buffer.WriteU32(1000);
    buffer.WriteByte(2);
    buffer.WriteFloat(0.7f);
    buffer.WriteByte(3);
    buffer.WriteBytes({1, 2, 3, 4, 5});
    TBufferBin inner;
    inner.WriteString("inner");
    buffer.WriteByte(4);
    buffer.WriteSubBuffer(inner);
    buffer.WriteByte(5);
    buffer.WriteU16(0xFFFF);
    for (bool withCrc : {false, true}) {
        buffer.Save(kFile, withCrc, 0);
        TBufferBin saved;
        saved.Load(kFile, false, 0);
        fuzz::WriteSeed(withCrc ? "record_crc" : "record", saved.Bytes());
    }
}

// Reads one field of the kind the selector names and writes it back into the copy.
void CopyField(uint8_t kind, TBaseBuffer& in, TBaseBuffer& out) {
    switch (kind % 7) {
        case 0: out.WriteString(in.ReadString()); break;
        case 1: out.WriteU32(in.ReadU32()); break;
        case 2: out.WriteFloat(in.ReadFloat()); break;
        case 3: {
            std::vector<uint8_t> bytes;
            in.ReadBytes(bytes);
            out.WriteBytes(bytes);
            break;
        }
        case 4: {
            TBufferBin inner;
            in.ReadSubBuffer(inner);
            out.WriteSubBuffer(inner);
            inner.ReadString();
            break;
        }
        case 5: out.WriteU16(in.ReadU16()); break;
        default: out.WriteByte(in.ReadByte()); break;
    }
}

}  // namespace

LUMOVEX_FUZZ_SETUP(fuzz::kNeedsFiles, WriteSeeds);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput(kFile, data, size);
    TBufferBin checked;
    checked.Load(kFile, true, 0);

    TBufferBin buffer;
    if (!buffer.Load(kFile, false, 0)) return 0;
    TBufferBin copy;
    while (buffer.RemainingBytes() > 0) {
        const uint8_t kind = buffer.ReadByte();
        copy.WriteByte(kind);
        CopyField(kind, buffer, copy);
    }
    if (!copy.Save(kFile, true, 0)) std::abort();
    TBufferBin again;
    if (!again.Load(kFile, true, 0) || again.Bytes() != copy.Bytes()) std::abort();
    return 0;
}
