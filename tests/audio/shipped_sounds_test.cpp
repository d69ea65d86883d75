// The sounds the game ships, decoded whole once: the sound system only ever streams them,
// and a file the decoder chokes on would otherwise show only while it plays. (libvorbis
// itself is not proof against crafted files; the game plays no others.)

#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(ShippedSounds, EverySoundAndTrackDecodesToItsEnd) {
    const fs::path staged = fs::path(LUMOVEX_BINARY_DIR) / "assets";
    std::vector<fs::path> files;
    for (const char* folder : {"sounds", "music"}) {
        if (!fs::is_directory(staged / folder)) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(staged / folder)) {
            if (entry.path().extension() == ".ogg") files.push_back(entry.path());
        }
    }
    if (files.empty()) FAIL() << "no sounds are built in " << staged;
    std::vector<char> pcm(1 << 16);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        OggVorbis_File decoder;
        ASSERT_EQ(ov_fopen(file.c_str(), &decoder), 0);
        const ogg_int64_t expected = ov_pcm_total(&decoder, -1);
        EXPECT_GT(expected, 0);
        ogg_int64_t frames = 0;
        const vorbis_info* info = ov_info(&decoder, -1);
        ASSERT_NE(info, nullptr);
        for (;;) {
            int section = 0;
            const long got = ov_read(&decoder, pcm.data(), static_cast<int>(pcm.size()), 0, 2, 1, &section);
            ASSERT_GE(got, 0) << "decoder error";
            if (got == 0) break;
            frames += got / (2 * info->channels);
        }
        EXPECT_EQ(frames, expected);
        ov_clear(&decoder);
    }
}
