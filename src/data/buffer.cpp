/*
 * Turns values into a growing byte array and back, and moves that array to and from disk. Larger
 * values are broken into bytes and appended through AppendBytes; reading takes them back through
 * ReadByte or TakeBytes, which advance one shared read position counted in bits. Running out of
 * bytes does not stop a reader: it gets zeros or shortened data and a flag that stays set until
 * Clear, so the check can wait until the whole record has been read. Save writes a temporary file
 * and renames it once the data is on disk, while Load empties the buffer first and appends the
 * file's data only when it was read completely.
 */
#include "data/buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/file_layer.h"

namespace {

constexpr uint32_t kCrcPolynomial = 0x04C11DB7u;

// Built on the first call and shared afterwards; the language makes that first initialisation
// thread-safe. Entry i is the register after byte i alone has been shifted through 8 bits. For i =
// 1, seven shifts give 0x80000000 and the eighth drops that top bit and leaves 0x04C11DB7.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                r = (r & 0x80000000u) != 0 ? (r << 1) ^ kCrcPolynomial : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    return table;
}

// An empty write succeeds without touching data, which may be null for an empty vector.
bool WriteAll(FILE* stream, const void* data, size_t size) {
    return size == 0 || std::fwrite(data, 1, size, stream) == size;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing else.
void SyncFolderOf(const std::string& path) {
    // "a/b.dat" gives the folder "a", "/b.dat" gives "/" and a bare "b.dat" gives ".".
    const size_t slash = path.rfind('/');
    std::string folder = ".";
    if (slash != std::string::npos) folder = slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Consumes one byte per table lookup. The result can be passed as the seed for the next block,
// which continues the same CRC. With seed 0 leading zero bytes leave the register at 0, so the CRC
// alone does not reveal how many there were.
uint32_t ComputeCrc32(const uint8_t* data, size_t size, uint32_t seed) {
    const std::array<uint32_t, 256>& table = CrcTable();
    uint32_t r = seed;
    for (size_t i = 0; i < size; ++i) r = (r << 8) ^ table[((r >> 24) ^ data[i]) & 0xFF];
    return r;
}

bool TBaseBuffer::Save(const std::string&, bool, uint32_t) { return false; }

bool TBaseBuffer::Load(const std::string&, bool, uint32_t) { return false; }

void TBaseBuffer::WriteTag(const char*) {}

void TBaseBuffer::ReadTag(const char*) {}

void TBaseBuffer::TagHook() {}

// Leaves TBufferBin's corrupt flag alone, and Load relies on that: it clears first, yet a file
// that does not open must not change the flag.
void TBaseBuffer::Clear() {
    mBytes.clear();
    mSizeInBits = 0;
    mReadPosition = 0;
    mWritePosition = 0;
    mReadPastEnd = false;
}

// At the size limit the byte is dropped and the positions stay put, so they keep matching the
// array. A value of 300 is stored as 44.
void TBaseBuffer::WriteByte(int32_t value) {
    if (mBytes.size() >= kMaxBytes) return;
    mBytes.push_back(static_cast<uint8_t>(value & 0xFF));
    mWritePosition += 8;
    if (mWritePosition > mSizeInBits) mSizeInBits = mWritePosition;
}

uint8_t TBaseBuffer::ReadByte() {
    // Positions move in steps of 8 from 0, so rounding up here and down below name the same byte.
    // At the limit of 268435455 bytes the position is 2147483640, and adding 7 just reaches
    // INT32_MAX without overflowing.
    const size_t index = static_cast<size_t>(mReadPosition + 7) / 8;
    if (index >= mBytes.size()) {
        mReadPastEnd = true;
        return 0;
    }
    const uint8_t value = mBytes[static_cast<size_t>(mReadPosition) / 8];
    mReadPosition += 8;
    return value;
}

// A block too large for the room left is cut, not refused: with 3 bytes of room and 10 given, the
// first 3 are stored. The data must not lie inside mBytes, because the insert may move the array
// while it reads from it.
void TBaseBuffer::AppendBytes(const uint8_t* data, size_t count) {
    const size_t room = mBytes.size() >= kMaxBytes ? 0 : kMaxBytes - mBytes.size();
    const size_t taken = count < room ? count : room;
    mBytes.insert(mBytes.end(), data, data + taken);
    mWritePosition += static_cast<int32_t>(taken * 8);
    if (mWritePosition > mSizeInBits) mSizeInBits = mWritePosition;
}

void TBaseBuffer::TakeBytes(uint8_t* out, size_t count) {
    // An empty vector may hand over a null pointer, which memcpy must not get even for 0 bytes.
    // There is no bounds check below, so callers cut the count first.
    if (count == 0) return;
    std::memcpy(out, mBytes.data() + static_cast<size_t>(mReadPosition) / 8, count);
    mReadPosition += static_cast<int32_t>(count * 8);
}

size_t TBaseBuffer::RemainingBytes() const {
    const size_t index = static_cast<size_t>(mReadPosition + 7) / 8;
    // ReadSubBuffer can leave a read position beyond a shorter new array; the test keeps the
    // unsigned subtraction from wrapping to a huge count.
    return index >= mBytes.size() ? 0 : mBytes.size() - index;
}

uint32_t TBaseBuffer::Crc(uint32_t seed) const {
    // The seed is ignored here: with seed 5 an empty buffer gives 0, where ComputeCrc32 would give
    // 5. ReadCheckedSubBuffer repeats this rule, and the two must stay alike.
    if (mBytes.empty()) return 0;
    return ComputeCrc32(mBytes.data(), mBytes.size(), seed);
}

void TBaseBuffer::WriteString(const std::string& text) {
    // Longer texts are outside the format: the length field is read as signed 16-bit.
    const size_t length = text.size() > 0x7FFF ? 0x7FFF : text.size();
    // The shortened length is what gets written, so field and bytes agree: a text of 40000 bytes
    // is stored as 32767.
    WriteU16(static_cast<uint32_t>(length));
    AppendBytes(reinterpret_cast<const uint8_t*>(text.data()), length);
}

std::string TBaseBuffer::ReadString() {
    const int16_t stored = static_cast<int16_t>(ReadU16());
    // A stored 0xFFFF reads as -1 and gives an empty text; only the two length bytes are consumed
    // then.
    if (stored <= 0) return {};
    size_t length = static_cast<size_t>(stored);
    if (length > RemainingBytes()) {
        length = RemainingBytes();
        mReadPastEnd = true;
    }
    std::string text(length, '\0');
    TakeBytes(reinterpret_cast<uint8_t*>(text.data()), length);
    return text;
}

void TBaseBuffer::WriteBytes(const std::vector<uint8_t>& bytes) {
    // Our own bytes grow (and may move) while they are written: write a copy.
    if (&bytes == &mBytes) {
        const std::vector<uint8_t> copy = bytes;
        WriteBytes(copy);
        return;
    }
    WriteU32(static_cast<uint32_t>(bytes.size()));
    AppendBytes(bytes.data(), bytes.size());
}

void TBaseBuffer::ReadBytes(std::vector<uint8_t>& bytes) {
    bytes.clear();
    size_t length = ReadU32();
    // The cut comes before the resize, so a stored length of 4 billion with 12 bytes left
    // allocates 12.
    if (length > RemainingBytes()) {
        length = RemainingBytes();
        mReadPastEnd = true;
    }
    bytes.resize(length);
    TakeBytes(bytes.data(), length);
}

void TBaseBuffer::WriteSubBuffer(const TBaseBuffer& other) {
    // Taken before writing: a buffer written into itself has changed by then.
    const uint32_t crc = other.Crc(0);
    WriteBytes(other.mBytes);
    // Seed 0 is part of the format: ReadCheckedSubBuffer computes its CRC with the same seed.
    WriteU32(crc);
}

void TBaseBuffer::ReadSubBuffer(TBaseBuffer& other) {
    ReadBytes(other.mBytes);
    // Steps over the CRC; without this the next field would be read from its 4 bytes.
    ReadU32();
}

bool TBaseBuffer::ReadCheckedSubBuffer(TBaseBuffer& other) {
    // A buffer cannot be both the record and what it holds.
    if (&other == this) return false;
    // The flag is set aside so that an earlier overrun does not condemn this sub-buffer, then
    // merged back so that the earlier overrun is not forgotten.
    const bool earlier = mReadPastEnd;
    mReadPastEnd = false;
    // Read into a local first, so the other buffer receives the bytes only after length and CRC
    // have passed.
    std::vector<uint8_t> bytes;
    ReadBytes(bytes);
    const uint32_t stored = ReadU32();
    const bool whole = !mReadPastEnd;
    mReadPastEnd = mReadPastEnd || earlier;
    const uint32_t crc = bytes.empty() ? 0 : ComputeCrc32(bytes.data(), bytes.size(), 0);
    other.Clear();
    if (!whole || stored != crc) return false;
    other.mBytes = std::move(bytes);
    // Moving the array in bypasses AppendBytes, so size and write position are set by hand. The
    // read position is already 0 from Clear.
    other.mSizeInBits = static_cast<int32_t>(other.mBytes.size() * 8);
    other.mWritePosition = other.mSizeInBits;
    return true;
}

void TBaseBuffer::WriteU16(uint32_t value) {
    // Shifts fix the byte order whatever the host uses: 0x1234 is stored as 0x34, 0x12.
    const uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF)};
    AppendBytes(bytes, sizeof bytes);
}

void TBaseBuffer::WriteU32(uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
                              static_cast<uint8_t>((value >> 16) & 0xFF), static_cast<uint8_t>((value >> 24) & 0xFF)};
    AppendBytes(bytes, sizeof bytes);
}

void TBaseBuffer::WriteFloat(float value) { WriteU32(static_cast<uint32_t>(FloatToThousandths(value))); }

uint16_t TBaseBuffer::ReadU16() {
    // Two statements on purpose: within one expression the two calls could run in either order and
    // swap the bytes.
    const uint32_t low = ReadByte();
    const uint32_t high = ReadByte();
    return static_cast<uint16_t>(low | (high << 8));
}

uint32_t TBaseBuffer::ReadU32() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= static_cast<uint32_t>(ReadByte()) << shift;
    return value;
}

float TBaseBuffer::ReadFloat() { return ThousandthsToFloat(static_cast<int32_t>(ReadU32())); }

int32_t FloatToThousandths(float value) {
    // Single precision on purpose: 0.7f * 1000.0f is 700, where a double product would
    // give 699.99998 and store 699.
    const float scaled = value * 1000.0f;
    // NaN would fail both comparisons below and reach the cast, which is undefined for it.
    if (std::isnan(scaled)) return 0;
    // 2147483648 is exact as a float while INT32_MAX is not. The next float below it is
    // 2147483520, which fits the cast.
    if (scaled >= 2147483648.0f) return INT32_MAX;
    if (scaled <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

float ThousandthsToFloat(int32_t stored) {
    const float value = static_cast<float>(stored) / 1000.0f;
    // The float nearest to stored / 1000 may lie just inside it, and the writer's
    // truncation would then store one less on the next save: a value would creep towards
    // 0 with every save and load. Its outer neighbour is as close and stores what it read.
    const float outward = stored > 0 ? INFINITY : -INFINITY;
    float candidate = value;
    // Steps away from 0 until the value stores back as the same integer. Zero matches at once, so
    // its direction does not matter. For large values where neighbouring floats lie more than a
    // thousandth apart there may be no match; after four steps the nearest float is returned.
    for (int step = 0; step < 4 && FloatToThousandths(candidate) != stored; ++step) {
        candidate = std::nextafter(candidate, outward);
    }
    return FloatToThousandths(candidate) == stored ? candidate : value;
}

bool TBufferBin::Save(const std::string& name, bool withCrc, uint32_t seed) {
    const std::string path = ResolvePath(name);
    if (path.empty() || IsHeldDamaged(name)) return false;
    const std::string temporary = path + ".tmp";

    TFileHandle file;
    if (!file.OpenResolved(temporary, true)) return false;
    FILE* stream = file.GetStream();

    bool ok = true;
    if (withCrc) {
        const uint32_t crc = Crc(seed);
        const uint8_t bytes[4] = {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8),
                                  static_cast<uint8_t>(crc >> 16), static_cast<uint8_t>(crc >> 24)};
        ok = WriteAll(stream, bytes, sizeof bytes);
    }
    // Rounds the bit size up to whole bytes. The cap matters after ReadSubBuffer, which can leave
    // a bit size larger than the new array.
    size_t count = (static_cast<size_t>(mSizeInBits) + 7) / 8;
    if (count > mBytes.size()) count = mBytes.size();
    ok = ok && WriteAll(stream, mBytes.data(), count);
    // The order matters: fflush hands the stdio buffer to the system, fsync then forces it to
    // disk, and only after that may the rename replace the old file. After the first failure the
    // remaining steps are skipped, apart from the close.
    ok = ok && std::fflush(stream) == 0;
    ok = ok && ::fsync(::fileno(stream)) == 0;
    // Close in every case; it reports data that could not be written.
    const bool closed = file.Close();
    ok = ok && closed;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool TBufferBin::Load(const std::string& name, bool withCrc, uint32_t seed) {
    Clear();
    TFileHandle file;
    if (!file.Open(name, false)) return false;
    int64_t n = file.GetSize();
    if (n < 0) return false;

    uint32_t stored = 0;
    if (withCrc) {
        // From here n counts data bytes only. A 3-byte file gives -1 and is corrupt; a 4-byte file
        // holds no data, and its stored CRC must then be 0.
        n -= 4;
        if (n < 0) {
            file.Close();
            mCorrupt = 1;
            return false;
        }
        uint8_t bytes[4] = {0, 0, 0, 0};
        if (file.Read(bytes, sizeof bytes) != 1) {
            file.Close();
            mCorrupt = 1;
            return false;
        }
        stored = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                 (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    }
    // No record of this program comes near the limit of the bit positions.
    if (static_cast<uint64_t>(n) > kMaxBytes) return false;

    std::vector<uint8_t> data(static_cast<size_t>(n));
    const bool complete = file.Read(data.data(), data.size()) == 1;
    file.Close();
    if (!complete) {
        // The file shrank under us: what it promised is not there.
        mCorrupt = 1;
        return false;
    }
    // Sets size and write position too, while the read position stays 0 from Clear, so reading
    // starts at the first byte.
    AppendBytes(data.data(), data.size());

    if (withCrc && Crc(seed) != stored) {
        Clear();
        mCorrupt = 1;
        return false;
    }
    mCorrupt = 0;
    return true;
}

TSavedRecord TBufferBin::LoadSaved(const std::string& name, bool withCrc, uint32_t seed) {
    if (Load(name, withCrc, seed)) return TSavedRecord::kRead;
    // Whatever stands there and does not read (a short or garbled file, a folder, one that
    // cannot be opened) is damaged; only nothing at all is missing.
    return NameIsTaken(name) ? TSavedRecord::kDamaged : TSavedRecord::kMissing;
}
