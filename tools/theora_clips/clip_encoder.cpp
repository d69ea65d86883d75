/*
 * Encodes RGB frames supplied by a callback into a video-only Ogg Theora file. The stream headers
 * are written first; then each frame is converted to YCbCr 4:2:0, handed to the encoder, and its
 * packets are gathered into Ogg pages. A shared success flag runs through the whole function: once
 * it drops, pages are still drained but no longer written, and the output file is deleted at the
 * end.
 */
#include "clip_encoder.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Rounds first and then clamps, since a bare cast would wrap: 256 would become 0 instead of 255.
uint8_t ToByte(double value) {
    const long rounded = std::lround(value);
    return static_cast<uint8_t>(rounded < 0 ? 0 : (rounded > 255 ? 255 : rounded));
}

bool WritePage(std::FILE* file, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file) == static_cast<size_t>(page.body_len);
}

}  // namespace

bool EncodeClip(const TClipFormat& format, const TClipPixel& pixel, const std::string& path) {
    // Rounds the far edge of the picture plus padding up to a multiple of 16, as Theora requires.
    // Offset 6 with width 40 gives (46 + 15) / 16 = 3, so 48 columns.
    const int32_t frameWidth = ((format.pictureX + format.pictureWidth + format.padWidth + 15) / 16) * 16;
    const int32_t frameHeight = ((format.pictureY + format.pictureHeight + format.padHeight + 15) / 16) * 16;

    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(frameWidth);
    info.frame_height = static_cast<ogg_uint32_t>(frameHeight);
    info.pic_width = static_cast<ogg_uint32_t>(format.pictureWidth);
    info.pic_height = static_cast<ogg_uint32_t>(format.pictureHeight);
    info.pic_x = static_cast<ogg_uint32_t>(format.pictureX);
    info.pic_y = static_cast<ogg_uint32_t>(format.pictureY);
    info.fps_numerator = static_cast<ogg_uint32_t>(format.fpsNumerator);
    info.fps_denominator = static_cast<ogg_uint32_t>(format.fpsDenominator);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // A zero bitrate makes the encoder work to the constant quality set on the next line.
    info.target_bitrate = 0;
    info.quality = format.quality;
    // The low five bits of a granule position count frames since the last keyframe, which limits
    // how far apart keyframes can lie.
    info.keyframe_granule_shift = 5;

    th_enc_ctx* encoder = th_encode_alloc(&info);
    // The encoder has taken its own copy of the settings, so this can go before the result is
    // checked.
    th_info_clear(&info);
    if (encoder == nullptr) {
        std::fprintf(stderr, "theora_clips: the encoder refused the format\n");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "theora_clips: cannot write %s\n", path.c_str());
        th_encode_free(encoder);
        return false;
    }

    bool ok = true;
    ogg_stream_state stream;
    ogg_stream_init(&stream, static_cast<int>(format.serial));
    ogg_page page;
    ogg_packet packet;
    th_comment comment;
    th_comment_init(&comment);
    th_comment_add_tag(&comment, const_cast<char*>("ENCODER"), const_cast<char*>("theora_clips"));
    bool first = true;
    // Yields one header packet per call until none remain, and must finish before frames are
    // encoded. The flush after the loop closes the page, so video data starts on a fresh one.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        // The identification header has a page of its own, the beginning of the stream.
        if (first) {
            while (ogg_stream_flush(&stream, &page) != 0) ok = ok && WritePage(file, page);
            first = false;
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) ok = ok && WritePage(file, page);
    th_comment_clear(&comment);

    const size_t lumaSize = static_cast<size_t>(frameWidth) * static_cast<size_t>(frameHeight);
    std::vector<uint8_t> luma(lumaSize);
    std::vector<uint8_t> cb(lumaSize / 4);
    std::vector<uint8_t> cr(lumaSize / 4);
    // Chroma is summed unrounded, so each 2 x 2 block is rounded just once.
    std::vector<double> sumCb(lumaSize / 4);
    std::vector<double> sumCr(lumaSize / 4);
    const int32_t chromaWidth = frameWidth / 2;

    for (int32_t f = 0; f < format.frames && ok; ++f) {
        std::fill(sumCb.begin(), sumCb.end(), 0.0);
        std::fill(sumCr.begin(), sumCr.end(), 0.0);
        for (int32_t y = 0; y < frameHeight; ++y) {
            for (int32_t x = 0; x < frameWidth; ++x) {
                uint8_t r = 0, g = 0, b = 0;
                pixel(f, x, y, r, g, b);
                // BT.601 with studio swing, the range the player expands.
                const double yy = 16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0;
                // The weights in each chroma row add up to zero, so greys land on the neutral 128.
                // White gives luma 16 + 219 = 235.
                const double u = 128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0;
                const double v = 128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0;
                luma[static_cast<size_t>(y) * frameWidth + x] = ToByte(yy);
                // Four neighbouring pixels share one chroma cell: with a chroma width of 24, pixel
                // (5, 3) falls in cell 1 * 24 + 2 = 26.
                const size_t c = static_cast<size_t>(y / 2) * chromaWidth + static_cast<size_t>(x / 2);
                sumCb[c] += u;
                sumCr[c] += v;
            }
        }
        for (size_t c = 0; c < cb.size(); ++c) {
            // Both frame sides are even, so each cell has received exactly four values.
            cb[c] = ToByte(sumCb[c] / 4.0);
            cr[c] = ToByte(sumCr[c] / 4.0);
        }
        th_ycbcr_buffer buffer;
        buffer[0].width = frameWidth;
        buffer[0].height = frameHeight;
        buffer[0].stride = frameWidth;
        buffer[0].data = luma.data();
        buffer[1].width = chromaWidth;
        buffer[1].height = frameHeight / 2;
        buffer[1].stride = chromaWidth;
        buffer[1].data = cb.data();
        buffer[2] = buffer[1];
        buffer[2].data = cr.data();
        if (th_encode_ycbcr_in(encoder, buffer) != 0) {
            std::fprintf(stderr, "theora_clips: frame %d was refused\n", f);
            ok = false;
            break;
        }
        // Lets the encoder mark the final packet as the end of the stream.
        const int last = f + 1 == format.frames ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0) ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) ok = ok && WritePage(file, page);
    }
    while (ogg_stream_flush(&stream, &page) != 0) ok = ok && WritePage(file, page);

    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    // Closing flushes buffered data, so a full disk may show up only here.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "theora_clips: writing %s failed\n", path.c_str());
        // Removes the partial clip, so a failed run does not leave a file that looks finished.
        std::remove(path.c_str());
    }
    return ok;
}
