/*
 * Checks the byte layout of the buffers and the files they are saved to. Writes append at the end
 * while reads advance a position of their own from the start, so a test can write and read back
 * one buffer, or copy its bytes, damaged or not, into a second one and read there. Lengths stored
 * in the data are not believed beyond the bytes that remain, and reading past the end gives zeros
 * and sets a flag. The file tests work in a sandbox folder and look at the raw files beside what
 * Load answers.
 */
#include "data/buffer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/sandbox.h"

using testsupport::SandboxTest;

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> out;
    for (int b : list) out.push_back(static_cast<uint8_t>(b));
    return out;
}

// Feeds the bytes in one by one, so a test can hand the reader any content, including lengths that
// no writer would produce; reading starts at the first byte.
TBaseBuffer FromBytes(const std::vector<uint8_t>& bytes) {
    TBaseBuffer buffer;
    for (uint8_t b : bytes) buffer.WriteByte(b);
    return buffer;
}

std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(BufferCrc, CheckValues) {
    const auto crc = [](const std::string& s) {
        return ComputeCrc32(reinterpret_cast<const uint8_t*>(s.data()), s.size(), 0);
    };
    // These are not the values of the common zlib CRC-32, which gives 0xCBF43926 for this text, so
    // that routine cannot be put in its place.
    EXPECT_EQ(crc("123456789"), 0x89A1897Fu);
    EXPECT_EQ(crc("abc"), 0x2C17398Cu);
    // With no input the register stays at its start of 0; no final inversion is applied.
    EXPECT_EQ(crc(""), 0u);
    EXPECT_EQ(TBaseBuffer().Crc(0), 0u);
    EXPECT_EQ(FromBytes(Bytes({'a', 'b', 'c'})).Crc(0), 0x2C17398Cu);
    // The seed is the register's start.
    EXPECT_NE(FromBytes(Bytes({'a', 'b', 'c'})).Crc(1), 0x2C17398Cu);
}

TEST(BufferLayout, ValuesAreLittleEndianBytes) {
    TBaseBuffer b;
    b.WriteString("");
    b.WriteString("ab");
    b.WriteU32(1000);
    b.WriteFloat(0.5f);
    b.WriteU16(0xBEEF);
    b.WriteByte(0x1FF);
    b.WriteBytes(Bytes({9, 8}));
    // A string has a 16-bit length in front and a byte array a 32-bit one. 1000 is 0x03E8, stored
    // as E8 03 00 00; 0.5 is stored as 500, which is 0x01F4; 0x1FF keeps its low byte.
    EXPECT_EQ(b.Bytes(), Bytes({0, 0, 2, 0, 'a', 'b', 0xE8, 3, 0, 0, 0xF4, 1, 0, 0, 0xEF, 0xBE, 0xFF,
                                2, 0, 0, 0, 9, 8}));
    EXPECT_EQ(b.SizeInBits(), 23 * 8);
    // Positions and sizes count bits, not bytes.
    EXPECT_EQ(b.WritePosition(), 23 * 8);

    EXPECT_EQ(b.ReadString(), "");
    EXPECT_EQ(b.ReadString(), "ab");
    EXPECT_EQ(b.ReadU32(), 1000u);
    EXPECT_FLOAT_EQ(b.ReadFloat(), 0.5f);
    EXPECT_EQ(b.ReadU16(), 0xBEEF);
    EXPECT_EQ(b.ReadByte(), 0xFF);
    std::vector<uint8_t> arr = {1, 2, 3};
    b.ReadBytes(arr);
    EXPECT_EQ(arr, Bytes({9, 8}));
    EXPECT_EQ(b.ReadPosition(), b.SizeInBits());

    // Past the end: zeros, and the position stays.
    EXPECT_EQ(b.ReadByte(), 0);
    EXPECT_EQ(b.ReadU32(), 0u);
    EXPECT_FLOAT_EQ(b.ReadFloat(), 0.0f);
    EXPECT_EQ(b.ReadString(), "");
    // The array is emptied rather than left with the 9 and 8 of the earlier read.
    b.ReadBytes(arr);
    EXPECT_TRUE(arr.empty());
    EXPECT_EQ(b.ReadPosition(), 23 * 8);

    b.Clear();
    EXPECT_TRUE(b.Bytes().empty());
    EXPECT_EQ(b.SizeInBits(), 0);
    EXPECT_EQ(b.ReadPosition(), 0);
    EXPECT_EQ(b.WritePosition(), 0);
}

TEST(BufferLayout, FloatsAreThousandthsInSinglePrecision) {
    struct Case {
        float value;
        int32_t stored;
        float readBack;
    };
    // The product is cut toward zero, so 1234.5 gives 1234 and -1.5 gives -1. The single-precision
    // product matters: 0.7f lies just below 0.7, and in double it would be cut to 699. Values out
    // of range stop at the int32 limits, where a bare cast would be undefined.
    const Case cases[] = {
        {0.7f, 700, 0.7f},      {0.35f, 350, 0.35f},     {0.9f, 900, 0.9f},
        {1.2345f, 1234, 1.234f}, {-0.0015f, -1, -0.001f}, {0.0f, 0, 0.0f},
        {-2.5f, -2500, -2.5f},  {1e12f, INT32_MAX, 2147483.647f},
        {-1e12f, INT32_MIN, -2147483.648f},
    };
    for (const Case& c : cases) {
        TBaseBuffer b;
        b.WriteFloat(c.value);
        ASSERT_EQ(b.Bytes().size(), 4u);
        EXPECT_EQ(static_cast<int32_t>(b.ReadU32()), c.stored) << c.value;
        // ReadU32 has used up the four bytes, so reading them as a float takes a fresh copy.
        TBaseBuffer again = FromBytes(b.Bytes());
        EXPECT_FLOAT_EQ(again.ReadFloat(), c.readBack) << c.value;
    }
}

TEST(BufferLayout, StringLengthWithTopBitReadsEmpty) {
    TBaseBuffer b = FromBytes(Bytes({0x00, 0x80, 'x', 'y'}));
    EXPECT_EQ(b.ReadString(), "");
    // Just the two length bytes are consumed and the text stays unread. Byte arrays differ: a
    // length with its top bit set is cut to what remains.
    EXPECT_EQ(b.ReadPosition(), 16);
    EXPECT_EQ(b.ReadByte(), 'x');
}

TEST(BufferLayout, StoredLengthsAreCutToTheRemainingBytes) {
    // A string that claims 10 bytes where 3 remain.
    TBaseBuffer s = FromBytes(Bytes({10, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(s.ReadString(), "abc");
    EXPECT_EQ(s.ReadPosition(), s.SizeInBits());

    // A byte array that claims 4 GB.
    TBaseBuffer a = FromBytes(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 1, 2}));
    std::vector<uint8_t> arr;
    a.ReadBytes(arr);
    EXPECT_EQ(arr, Bytes({1, 2}));
    EXPECT_EQ(a.RemainingBytes(), 0u);

    // A negative (as signed) length.
    TBaseBuffer n = FromBytes(Bytes({0x00, 0x00, 0x00, 0x80, 7}));
    n.ReadBytes(arr);
    EXPECT_EQ(arr, Bytes({7}));

    // A sub-buffer that claims more than there is, without its CRC.
    TBaseBuffer outer = FromBytes(Bytes({100, 0, 0, 0, 5, 6}));
    TBaseBuffer inner;
    outer.ReadSubBuffer(inner);
    // With too few bytes left, everything that remains becomes content and nothing is set aside
    // for the CRC.
    EXPECT_EQ(inner.Bytes(), Bytes({5, 6}));
}

TEST(BufferLayout, SubBufferRoundTripIgnoresItsCrcField) {
    TBaseBuffer inner;
    inner.WriteString("obj");
    inner.WriteU32(42);
    TBaseBuffer outer;
    outer.WriteByte(1);
    outer.WriteSubBuffer(inner);
    outer.WriteByte(2);
    const size_t n = inner.Bytes().size();
    // One byte, a 4-byte length, the content, a 4-byte CRC and one byte. The content is 2 + 3 + 4
    // = 9 bytes, so the CRC lies at 14 to 17 and the total is 19.
    ASSERT_EQ(outer.Bytes().size(), 1 + 4 + n + 4 + 1);
    const uint32_t crc = inner.Crc(0);
    EXPECT_EQ(outer.Bytes()[5 + n], crc & 0xFF);
    EXPECT_EQ(outer.Bytes()[8 + n], crc >> 24);

    std::vector<uint8_t> damaged = outer.Bytes();
    damaged[5 + n] ^= 0xFF;  // the CRC field is not checked
    TBaseBuffer reader = FromBytes(damaged);
    EXPECT_EQ(reader.ReadByte(), 1);
    TBaseBuffer got;
    reader.ReadSubBuffer(got);
    EXPECT_EQ(got.Bytes(), inner.Bytes());
    // Reading the 2 shows that the CRC field is stepped over even when it is wrong.
    EXPECT_EQ(reader.ReadByte(), 2);
    EXPECT_EQ(got.ReadString(), "obj");
    EXPECT_EQ(got.ReadU32(), 42u);
}

TEST(BufferLayout, ABufferWrittenIntoItselfHoldsItsEarlierSelf) {
    TBaseBuffer self;
    self.WriteString("abc");
    const std::vector<uint8_t> before = self.Bytes();
    const uint32_t crc = self.Crc(0);
    // Source and target are the same object, so length, content and CRC must be taken before
    // anything is appended: 5 bytes become 5 + 4 + 5 + 4 = 18.
    self.WriteSubBuffer(self);
    ASSERT_EQ(self.Bytes().size(), 2 * before.size() + 8);
    TBaseBuffer reader = FromBytes(self.Bytes());
    EXPECT_EQ(reader.ReadString(), "abc");
    TBaseBuffer got;
    reader.ReadSubBuffer(got);
    EXPECT_EQ(got.Bytes(), before);
    EXPECT_EQ(got.Crc(0), crc);
    EXPECT_EQ(self.Bytes()[self.Bytes().size() - 4], crc & 0xFF);
}

TEST(BufferLayout, TagsWriteNothing) {
    TBaseBuffer b;
    b.WriteTag("Section");
    b.WriteByte(3);
    b.ReadTag("Section");
    b.TagHook();
    EXPECT_EQ(b.Bytes().size(), 1u);
    EXPECT_EQ(b.ReadByte(), 3);
    // The base class does not store files and answers false; the file tests use TBufferBin.
    EXPECT_FALSE(b.Save("user:x", true, 0));
    EXPECT_FALSE(b.Load("user:x", true, 0));
}

class BufferFileTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // Save does not create a missing folder, so it has to be there first.
        std::filesystem::create_directories(Box().SaveFolder());
    }
    std::string SavePath(const std::string& name) { return Box().SaveFolder() + "/" + name; }
    std::string Saved(const std::string& name) { return testsupport::ReadWholeFile(SavePath(name)); }
    void WriteSaved(const std::string& name, const std::string& content) {
        Box().WriteFile("Quorvane/Lumovex1/" + name, content);
    }
};

TEST_F(BufferFileTest, SaveWritesCrcThenDataAndLoadsBack) {
    TBufferBin b;
    b.WriteByte('a');
    b.WriteByte('b');
    b.WriteByte('c');
    ASSERT_TRUE(b.Save("user:state.dat", true, 0));
    // The CRC 0x2C17398C comes first, low byte first. The literal is split because "abc" are hex
    // digits and would be read as part of the last escape.
    EXPECT_EQ(Saved("state.dat"), std::string("\x8C\x39\x17\x2C" "abc", 7));
    EXPECT_FALSE(Box().Exists("Quorvane/Lumovex1/state.dat.tmp"));

    TBufferBin plain;
    plain.WriteByte('z');
    ASSERT_TRUE(plain.Save("user:plain.dat", false, 0));
    EXPECT_EQ(Saved("plain.dat"), "z");

    TBufferBin r;
    r.WriteByte(99);  // loading starts from a cleared buffer
    ASSERT_TRUE(r.Load("user:state.dat", true, 0));
    EXPECT_FALSE(r.IsCorrupt());
    EXPECT_EQ(AsString(r.Bytes()), "abc");
    EXPECT_EQ(r.SizeInBits(), 24);
    EXPECT_EQ(r.WritePosition(), 24);
    EXPECT_EQ(r.ReadPosition(), 0);

    // An existing file is replaced whole.
    TBufferBin shorter;
    shorter.WriteByte('q');
    ASSERT_TRUE(shorter.Save("user:state.dat", true, 0));
    // Four bytes of CRC and one of data; more would mean that the tail of the older 7-byte file
    // was left.
    EXPECT_EQ(Saved("state.dat").size(), 5u);
}

TEST_F(BufferFileTest, ShortAndDamagedFilesAreCorrupt) {
    WriteSaved("three.dat", "xyz");
    TBufferBin b;
    // Three bytes cannot even hold the CRC. The same file loads without the check, which also
    // clears the corrupt flag.
    EXPECT_FALSE(b.Load("user:three.dat", true, 0));
    EXPECT_TRUE(b.IsCorrupt());
    EXPECT_TRUE(b.Bytes().empty());
    EXPECT_TRUE(b.Load("user:three.dat", false, 0));
    EXPECT_FALSE(b.IsCorrupt());
    EXPECT_EQ(AsString(b.Bytes()), "xyz");

    WriteSaved("empty.dat", "");
    EXPECT_FALSE(b.Load("user:empty.dat", true, 0));
    EXPECT_TRUE(b.IsCorrupt());
    EXPECT_TRUE(b.Load("user:empty.dat", false, 0));
    EXPECT_TRUE(b.Bytes().empty());

    // A CRC-only file holds an empty record: the CRC of nothing is 0.
    WriteSaved("zero.dat", std::string(4, '\0'));
    EXPECT_TRUE(b.Load("user:zero.dat", true, 0));

    TBufferBin good;
    good.WriteString("profile");
    good.WriteU32(7);
    ASSERT_TRUE(good.Save("user:p.dat", true, 0));
    const std::string bytes = Saved("p.dat");
    // Starts behind the CRC field and flips one bit in each data byte in turn, the string's length
    // bytes included; a CRC detects any single flipped bit.
    for (size_t i = 4; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
        WriteSaved("p.dat", damaged);
        TBufferBin r;
        EXPECT_FALSE(r.Load("user:p.dat", true, 0)) << i;
        EXPECT_TRUE(r.IsCorrupt()) << i;
        EXPECT_TRUE(r.Bytes().empty()) << i;
        EXPECT_EQ(r.SizeInBits(), 0) << i;
    }

    // A missing file answers false and leaves the corrupt flag alone.
    TBufferBin m;
    EXPECT_FALSE(m.Load("user:missing.dat", true, 0));
    EXPECT_FALSE(m.IsCorrupt());
    EXPECT_FALSE(b.Load("user:missing.dat", true, 0));
    WriteSaved("three.dat", "xyz");
    // Sets the flag first, to show that a missing file does not clear it either.
    EXPECT_FALSE(b.Load("user:three.dat", true, 0));
    EXPECT_FALSE(b.Load("user:missing.dat", true, 0));
    EXPECT_TRUE(b.IsCorrupt());
}

TEST_F(BufferFileTest, FailedSaveKeepsTheOldFile) {
    WriteSaved("keep.dat", "old");
    TBufferBin b;
    b.WriteString("new data");

    // The target is a folder: the rename fails after the data was written.
    std::filesystem::create_directories(SavePath("folder.dat"));
    EXPECT_FALSE(b.Save("user:folder.dat", true, 0));
    EXPECT_FALSE(Box().Exists("Quorvane/Lumovex1/folder.dat.tmp"));

    // A missing folder.
    EXPECT_FALSE(b.Save("user:nofolder/keep.dat", true, 0));

    // Writes that fail: the temporary file leads to a full device.
    ASSERT_EQ(::symlink("/dev/full", SavePath("keep.dat.tmp").c_str()), 0);
    // Save writes to the name with ".tmp" and follows the link; on Linux /dev/full can be opened
    // but fails writes with "no space left". The old file survives because it is replaced only
    // after the data is written.
    EXPECT_FALSE(b.Save("user:keep.dat", true, 0));
    EXPECT_EQ(Saved("keep.dat"), "old");
    // Asks about the link itself, since an existence check would follow it to the device.
    EXPECT_FALSE(std::filesystem::is_symlink(SavePath("keep.dat.tmp")));

    // A folder that cannot be written (the check means nothing to root).
    if (::geteuid() != 0) {
        ::chmod(Box().SaveFolder().c_str(), 0555);
        // Creating the temporary file needs write permission on the folder, whatever the rights of
        // keep.dat. They are restored at once because the last save needs them.
        EXPECT_FALSE(b.Save("user:keep.dat", true, 0));
        ::chmod(Box().SaveFolder().c_str(), 0755);
        EXPECT_EQ(Saved("keep.dat"), "old");
    }

    ASSERT_TRUE(b.Save("user:keep.dat", true, 0));
    TBufferBin r;
    ASSERT_TRUE(r.Load("user:keep.dat", true, 0));
    EXPECT_EQ(r.ReadString(), "new data");
}

TEST(BufferLayout, CheckedSubBuffersKeepOnlyWholeRecordsWithTheirCrc) {
    TBaseBuffer first;
    first.WriteString("lamp");
    TBaseBuffer second;
    second.WriteU32(7);
    TBaseBuffer empty;
    TBaseBuffer outer;
    outer.WriteSubBuffer(first);
    outer.WriteSubBuffer(empty);
    outer.WriteSubBuffer(second);
    const size_t secondCrcAt = outer.Bytes().size() - 4;

    TBaseBuffer reader = FromBytes(outer.Bytes());
    TBaseBuffer got;
    ASSERT_TRUE(reader.ReadCheckedSubBuffer(got));
    EXPECT_EQ(got.ReadString(), "lamp");
    EXPECT_FALSE(got.ReadPastEnd());
    ASSERT_TRUE(reader.ReadCheckedSubBuffer(got));
    // A record of length 0 with CRC 0 is whole, so it answers true; an empty result alone does not
    // mean failure.
    EXPECT_TRUE(got.Bytes().empty());
    EXPECT_EQ(got.ReadByte(), 0);
    EXPECT_TRUE(got.ReadPastEnd());
    ASSERT_TRUE(reader.ReadCheckedSubBuffer(got));
    EXPECT_EQ(got.ReadU32(), 7u);
    // The flag belongs to one buffer: reading past the end of got leaves the reader's flag alone.
    EXPECT_FALSE(reader.ReadPastEnd());
    EXPECT_FALSE(reader.ReadCheckedSubBuffer(got));
    EXPECT_TRUE(reader.ReadPastEnd());

    // A wrong CRC spoils only its own record; the next one still reads.
    std::vector<uint8_t> damaged = outer.Bytes();
    // Hits the first byte of the first record's CRC, behind its 4-byte length and its content.
    damaged[4 + first.Bytes().size()] ^= 0x01;
    reader = FromBytes(damaged);
    // A stale byte, to show that a refused record empties its target.
    got.WriteByte(9);
    EXPECT_FALSE(reader.ReadCheckedSubBuffer(got));
    EXPECT_TRUE(got.Bytes().empty());
    EXPECT_TRUE(reader.ReadCheckedSubBuffer(got));
    EXPECT_TRUE(reader.ReadCheckedSubBuffer(got));
    EXPECT_EQ(got.ReadU32(), 7u);

    // A record cut short: its length claims more than there is.
    std::vector<uint8_t> cut(outer.Bytes().begin(), outer.Bytes().begin() + static_cast<long>(secondCrcAt) + 2);
    reader = FromBytes(cut);
    EXPECT_TRUE(reader.ReadCheckedSubBuffer(got));
    EXPECT_TRUE(reader.ReadCheckedSubBuffer(got));
    // The content is all there, but two of the four CRC bytes are missing, and that is enough to
    // refuse the record.
    EXPECT_FALSE(reader.ReadCheckedSubBuffer(got));
    EXPECT_TRUE(reader.ReadPastEnd());
    EXPECT_FALSE(reader.ReadCheckedSubBuffer(reader));
}

TEST(BufferLayout, ReadingPastTheEndIsRemembered) {
    TBaseBuffer b = FromBytes(Bytes({3, 0, 'a'}));
    EXPECT_FALSE(b.ReadPastEnd());
    EXPECT_EQ(b.ReadString(), "a");
    // Three bytes were claimed and one was there: the read delivers "a" but counts as past the
    // end.
    EXPECT_TRUE(b.ReadPastEnd());
    b.Clear();
    EXPECT_FALSE(b.ReadPastEnd());
    b.WriteByte(1);
    EXPECT_EQ(b.ReadByte(), 1);
    // Reading exactly up to the end does not set the flag; the next read does.
    EXPECT_FALSE(b.ReadPastEnd());
    EXPECT_EQ(b.ReadByte(), 0);
    EXPECT_TRUE(b.ReadPastEnd());
}

TEST(BufferLayout, AFloatReadBackIsWrittenAgainAsTheSameThousandths) {
    // The nearest float to -8.136 is -8.13599968, which would store -8135.
    for (int32_t n = -100000; n <= 100000; ++n) {
        ASSERT_EQ(FloatToThousandths(ThousandthsToFloat(n)), n) << n;
    }
    // From 16384 on, neighbouring floats are about 0.002 apart, so beyond this value not every
    // thousandth has a float of its own.
    for (int32_t n : {16384000, -16384000, 2000001, -1999999}) EXPECT_EQ(FloatToThousandths(ThousandthsToFloat(n)), n);
    // Floats near 8 are about 9.5e-7 apart, so this tolerance admits the direct neighbour of
    // -8.136f, which the round trip needs, but nothing further away.
    EXPECT_NEAR(ThousandthsToFloat(-8136), -8.136f, 1e-6f);
    EXPECT_EQ(FloatToThousandths(0.7f), 700);
}
