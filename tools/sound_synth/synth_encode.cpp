/*
 * Turns the stereo samples into an Ogg Vorbis file with libvorbis and libogg. Samples go in by
 * chunks, come out as blocks, become packets, and the packets are gathered into pages that are
 * written to disk. The three header packets go first, as a decoder needs them before any audio.
 * One flag, ok, guards the loops, so a failed write ends the work but still reaches the common
 * cleanup at the end.
 */
#include "synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace {

// Fixed so that the same samples always give the same file.
constexpr int kStreamSerial = 0x4c584d31;
constexpr size_t kChunkFrames = 1024;

// A page comes as two separate buffers, and a short write of either one counts as failure.
bool WritePage(std::FILE* file, const ogg_page& page) {
  return std::fwrite(page.header, 1, size_t(page.header_len), file) == size_t(page.header_len) &&
         std::fwrite(page.body, 1, size_t(page.body_len), file) == size_t(page.body_len);
}

}  // namespace

bool EncodeOgg(const TSynthBuffer& buffer, double quality, const std::string& path,
               std::string& error) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kSynthRate, float(quality)) != 0) {
    vorbis_info_clear(&vi);
    error = "the Vorbis encoder refused quality " + std::to_string(quality);
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    vorbis_info_clear(&vi);
    error = "cannot write " + path;
    return false;
  }

  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "sound_synth");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, kStreamSerial);

  bool ok = true;
  ogg_packet header, headerComm, headerCode;
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComm);
  ogg_stream_packetin(&os, &headerCode);
  ogg_page page;
  // The headers end a page of their own so the audio starts on a fresh page.
  while (ok && ogg_stream_flush(&os, &page) != 0) ok = WritePage(file, page);

  const size_t frames = buffer.Frames();
  size_t done = 0;
  bool eos = false;
  while (ok && !eos) {
    if (done < frames) {
      const size_t n = std::min(kChunkFrames, frames - done);
      // The library owns this buffer and wants one array per channel, so the interleaved pairs are
      // split: frame 3 is samples 6 and 7.
      float** in = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i) {
        in[0][i] = buffer.samples[(done + i) * 2];
        in[1][i] = buffer.samples[(done + i) * 2 + 1];
      }
      vorbis_analysis_wrote(&vd, int(n));
      done += n;
    } else {
      // Zero frames tell the encoder to finish its last block and mark the final packet. The loop
      // ends when the page with that mark has been written, not when the samples run out. An empty
      // buffer comes straight here.
      vorbis_analysis_wrote(&vd, 0);  // end of the stream
    }
    while (ok && vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (ok && vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        while (ok && ogg_stream_pageout(&os, &page) != 0) {
          ok = WritePage(file, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  // The encoder state refers to the info structure, so that one is cleared last.
  vorbis_info_clear(&vi);
  // Closing writes out what is still buffered, so a full disk may show up only here. The partial
  // file is then removed.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) {
    std::remove(path.c_str());
    error = "writing " + path + " failed";
  }
  return ok;
}
