#pragma once
// Small Ogg Vorbis files made on the spot for the sound tests: a steady sine tone of a
// given length, so that every stretch of a play is audible and its end is exact.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace audiotest {

// `seconds` of a sine tone, as an Ogg Vorbis file in memory; empty on encoder failure.
inline std::string EncodeOggTone(int channels, long rate, double seconds, double frequency = 440.0,
                                 float amplitude = 0.5f) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f) != 0) {
        vorbis_info_clear(&info);
        return std::string();
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 12345);

    std::string out;
    auto writePage = [&out](const ogg_page& page) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    const long total = static_cast<long>(std::lround(seconds * static_cast<double>(rate)));
    const long chunk = 1024;
    long done = 0;
    bool eos = false;
    while (!eos) {
        const long count = total - done < chunk ? total - done : chunk;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i) {
                const double t = static_cast<double>(done + i) / static_cast<double>(rate);
                const double phase = 2.0 * 3.14159265358979323846 * frequency * t;
                const float sample = amplitude * static_cast<float>(std::sin(phase));
                for (int c = 0; c < channels; ++c) buffer[c][i] = sample;
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        if (count <= 0 && !eos) {
            while (ogg_stream_flush(&stream, &page) != 0) {
                writePage(page);
                if (ogg_page_eos(&page)) eos = true;
            }
            eos = true;
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The file with `count` empty pages put after its header pages. Their sequence numbers
// break the stream's order, so the decoder reports one hole for each of them.
inline std::string InsertBrokenPages(const std::string& file, int count) {
    std::vector<size_t> pages;
    for (size_t i = 0; i + 27 <= file.size(); ++i) {
        if (file.compare(i, 4, "OggS") == 0) pages.push_back(i);
    }
    if (pages.size() < 3) return std::string();
    // Page 0 holds the identification header, page 1 the comment and codebooks.
    std::string out = file.substr(0, pages[2]);
    unsigned char serial[4];
    std::memcpy(serial, file.data() + pages[0] + 14, 4);
    for (int i = 0; i < count; ++i) {
        unsigned char header[27] = {'O', 'g', 'g', 'S'};
        std::memset(header + 6, 0xFF, 8);  // no packet ends here
        std::memcpy(header + 14, serial, 4);
        const uint32_t sequence = 1000u + static_cast<uint32_t>(i % 2) * 5u;
        std::memcpy(header + 18, &sequence, 4);
        ogg_page page;
        page.header = header;
        page.header_len = 27;
        page.body = header + 27;
        page.body_len = 0;
        ogg_page_checksum_set(&page);
        out.append(reinterpret_cast<const char*>(header), 27);
    }
    out += file.substr(pages[2]);
    return out;
}

// Bytes of 16-bit PCM a tone of that length decodes to.
inline long PcmBytes(int channels, long rate, double seconds) {
    return std::lround(seconds * static_cast<double>(rate)) * channels * 2;
}

// The largest absolute sample value in interleaved 16-bit frames.
inline int32_t Peak(const std::vector<int16_t>& samples) {
    int32_t peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
    return peak;
}

}  // namespace audiotest
