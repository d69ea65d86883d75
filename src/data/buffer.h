#pragma once
// The record format of all saved state. A writer appends bytes and a reader takes them
// back in the same order; nothing in the buffer names or types the values.
//
//   byte, flag     1 byte
//   16-bit         2 bytes, little-endian
//   32-bit         4 bytes, little-endian, two's complement
//   float          the 32-bit integer of value * 1000 (single precision, toward zero);
//                  what is read back is written again as the same integer (up to
//                  +-16384.0, beyond which a float cannot hold every thousandth)
//   string         16-bit length (read as signed), then the bytes
//   byte array     32-bit length, then the bytes
//   sub-buffer     the other buffer's bytes as a byte array, then their CRC-32
//
// Reading past the end answers zero bytes and leaves the read position alone. A stored
// length (string, byte array, sub-buffer) larger than the bytes that remain is cut to the
// bytes that remain, so a damaged record can neither read outside the buffer nor make it
// allocate more than the file holds. Both mark the buffer as read past its end, so a
// reader can tell a record that ended early from one that held every field.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// CRC-32 with polynomial 0x04C11DB7, most significant bit first, register starting at
// the seed, no final exclusive-or.
uint32_t ComputeCrc32(const uint8_t* data, size_t size, uint32_t seed);

// The stored form of a float and back (see above).
int32_t FloatToThousandths(float value);
float ThousandthsToFloat(int32_t stored);

class TBaseBuffer {
public:
    // Positions are counted in bits in 32-bit signed fields: a buffer holds at most this
    // many bytes; further writes are dropped.
    static constexpr size_t kMaxBytes = 0x7FFFFFFF / 8;

    TBaseBuffer() = default;
    TBaseBuffer(const TBaseBuffer&) = default;
    TBaseBuffer& operator=(const TBaseBuffer&) = default;
    virtual ~TBaseBuffer() = default;

    virtual bool Save(const std::string& name, bool withCrc, uint32_t seed);
    virtual bool Load(const std::string& name, bool withCrc, uint32_t seed);
    // Hooks around named sections of a record; they write and read nothing.
    virtual void WriteTag(const char* text);
    virtual void ReadTag(const char* text);
    virtual void TagHook();
    virtual void Clear();
    // Appends the low 8 bits of the value.
    virtual void WriteByte(int32_t value);
    virtual void WriteSubBuffer(const TBaseBuffer& other);
    // 0 past the end.
    virtual uint8_t ReadByte();
    // Replaces the other buffer's bytes; its positions and size are not touched, so a
    // fresh buffer is then read from its first byte. The stored CRC is skipped unchecked.
    virtual void ReadSubBuffer(TBaseBuffer& other);
    // CRC-32 of all bytes; 0 for an empty buffer.
    virtual uint32_t Crc(uint32_t seed) const;
    // A sub-buffer whose stored length fits the bytes that remain and whose stored CRC
    // matches them: the other buffer becomes those bytes, ready to be read from the first.
    // Otherwise the other buffer is left empty and the answer is false; the read position
    // is past the damaged sub-buffer either way.
    bool ReadCheckedSubBuffer(TBaseBuffer& other);
    // Some read since the buffer was filled asked for bytes that were not there.
    bool ReadPastEnd() const { return mReadPastEnd; }

    void WriteString(const std::string& text);
    std::string ReadString();
    void WriteBytes(const std::vector<uint8_t>& bytes);
    void ReadBytes(std::vector<uint8_t>& bytes);
    void WriteU16(uint32_t value);
    void WriteU32(uint32_t value);
    // Stores value * 1000.0f toward zero; values beyond the 32-bit range saturate, NaN
    // stores 0.
    void WriteFloat(float value);
    uint16_t ReadU16();
    uint32_t ReadU32();
    float ReadFloat();

    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    int32_t SizeInBits() const { return mSizeInBits; }
    int32_t ReadPosition() const { return mReadPosition; }
    int32_t WritePosition() const { return mWritePosition; }
    // Bytes between the read position and the end of the array.
    size_t RemainingBytes() const;

protected:
    // As that many WriteByte and ReadByte calls, in one piece: byte arrays and strings are
    // most of a saved scene, and a byte at a time they were most of its saving and reading.
    // The count read must not exceed RemainingBytes().
    void AppendBytes(const uint8_t* data, size_t count);
    void TakeBytes(uint8_t* out, size_t count);

    std::vector<uint8_t> mBytes;
    int32_t mSizeInBits = 0;
    int32_t mReadPosition = 0;
    int32_t mWritePosition = 0;
    bool mReadPastEnd = false;
};

// What loading a saved record found.
enum class TSavedRecord { kRead, kMissing, kDamaged };

class TBufferBin : public TBaseBuffer {
public:
    ~TBufferBin() override = default;

    // Writes "[CRC] data" to a temporary file beside the target, flushes it to disk and
    // renames it over the target, so a failed save leaves the old file as it was. Answers
    // false on any failure, and for a damaged file held in place (IsHeldDamaged).
    bool Save(const std::string& name, bool withCrc, uint32_t seed) override;
    // Clears, then reads the file. With the CRC flag a file shorter than its CRC or whose
    // CRC does not match gives an empty buffer, the corrupt flag and false. A missing file
    // answers false and keeps the corrupt flag.
    bool Load(const std::string& name, bool withCrc, uint32_t seed) override;

    // Load, telling a file that is not there from one that does not read.
    TSavedRecord LoadSaved(const std::string& name, bool withCrc, uint32_t seed);

    bool IsCorrupt() const { return mCorrupt != 0; }

private:
    uint8_t mCorrupt = 0;
};
