#pragma once
// Targets over several kinds of binary record: the first byte of an input picks the kind,
// the rest is the record. A kind restores the record into a fresh object, runs it, saves it
// (into the second buffer) and restores that once more; its seed is a record of a running
// object, written by the game's own writer after the kind's byte.

#include <cstddef>
#include <cstdint>

#include "data/buffer.h"
#include "fuzz_support.h"

namespace fuzz {

struct TRecordKind {
    const char* name;
    void (*restore)(TBaseBuffer& record, TBaseBuffer& saved);
    void (*seed)(TBaseBuffer& record);
};

// In a seed writer: one seed per kind, named after it.
template <size_t N>
void WriteKindSeeds(const TRecordKind (&kinds)[N]) {
    for (size_t i = 0; i < N; ++i) {
        TBufferBin record;
        record.WriteByte(static_cast<int32_t>(i));
        kinds[i].seed(record);
        WriteSeed(kinds[i].name, record.Bytes());
    }
}

// The input's record restored by the kind its first byte picks; nothing for no bytes.
template <size_t N>
void RestoreKind(const TRecordKind (&kinds)[N], const uint8_t* data, size_t size) {
    if (size == 0) return;
    TBufferBin record;
    for (size_t i = 1; i < size; ++i) record.WriteByte(data[i]);
    TBufferBin saved;
    kinds[data[0] % N].restore(record, saved);
}

}  // namespace fuzz
