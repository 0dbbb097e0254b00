/*
 * Encodes float channels to an Ogg Vorbis file and decodes one back into float channels. Writing
 * is a pipeline: PCM chunks enter the analysis state, come out as blocks, become packets, and the
 * Ogg stream gathers packets into pages that go to disk. The header packets must go in before any
 * audio, and a zero-length submission ends the stream. Reading appends decoded floats until the
 * decoder reports the end. In both directions a destructor releases the library state, so a throw
 * midway frees it too.
 */
#include "OggFile.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace soundgen {

namespace {

// libvorbis keeps its state in C structs that each need their own clear call.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Stays false until dsp, block and stream are set up, so a throw before that, as when the
    // settings are refused, clears only info and comment.
    bool dspReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // Tears down in reverse order of set-up: the block refers to dsp and dsp refers to info, so
    // info must outlive both.
    ~Encoder() {
        if (dspReady) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would hold the same library heap pointers and clear them a second time.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

void writePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

void writeOgg(const std::filesystem::path& path, const std::vector<const Samples*>& channels, float quality,
              int serial) {
    if (channels.empty()) throw std::runtime_error("no channels for " + path.string());
    // The first channel sets the length for all. The others must hold at least as many samples,
    // because the copy loop does not check them.
    const std::size_t frames = channels.front()->size();

    Encoder enc;
    if (vorbis_encode_init_vbr(&enc.info, static_cast<long>(channels.size()), kSampleRate, quality) != 0) {
        throw std::runtime_error("vorbis encoder refused the settings for " + path.string());
    }
    vorbis_comment_add_tag(&enc.comment, "ENCODER", "soundgen");
    vorbis_analysis_init(&enc.dsp, &enc.info);
    vorbis_block_init(&enc.dsp, &enc.block);
    ogg_stream_init(&enc.stream, serial);
    enc.dspReady = true;

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());

    ogg_packet id;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&enc.stream, &id);
    ogg_stream_packetin(&enc.stream, &comments);
    ogg_stream_packetin(&enc.stream, &codebooks);
    ogg_page page;
    // The audio starts on a fresh page.
    while (ogg_stream_flush(&enc.stream, &page) != 0) writePage(out, page);

    constexpr std::size_t kChunk = 4096;
    std::size_t done = 0;
    bool finished = false;
    while (!finished) {
        // 10000 frames are sent as 4096, 4096 and 1808; the next count is 0, which tells the
        // encoder that no more input follows.
        const std::size_t count = std::min(kChunk, frames - done);
        if (count == 0) {
            vorbis_analysis_wrote(&enc.dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(count));
            for (std::size_t c = 0; c < channels.size(); ++c) {
                std::copy_n(channels[c]->begin() + static_cast<std::ptrdiff_t>(done), count, buffer[c]);
            }
            vorbis_analysis_wrote(&enc.dsp, static_cast<int>(count));
            done += count;
        }
        // The encoder buffers input until it can fill a block, so one chunk may give no block or
        // several. Draining here keeps packets in order.
        while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
            vorbis_analysis(&enc.block, nullptr);
            vorbis_bitrate_addblock(&enc.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&enc.dsp, &packet) != 0) {
                ogg_stream_packetin(&enc.stream, &packet);
                while (ogg_stream_pageout(&enc.stream, &page) != 0) {
                    writePage(out, page);
                    // Only the end-of-stream page stops the outer loop. Stopping when the samples
                    // run out would lose the audio still held in the encoder.
                    if (ogg_page_eos(&page) != 0) finished = true;
                }
            }
        }
    }
    if (!out) throw std::runtime_error("write failed: " + path.string());
}

DecodedSound readOgg(const std::filesystem::path& path) {
    OggVorbis_File file;
    if (ov_fopen(path.string().c_str(), &file) != 0)
        throw std::runtime_error("not Ogg Vorbis: " + path.string());
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&file};

    const vorbis_info* info = ov_info(&file, -1);
    DecodedSound sound;
    sound.rate = info->rate;
    sound.channels.resize(static_cast<std::size_t>(info->channels));
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    // The total is negative when the length cannot be known. It only sizes the reservation, so
    // decoding works without it.
    if (total > 0) {
        for (Samples& ch : sound.channels) ch.reserve(static_cast<std::size_t>(total));
    }
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Returns at most 4096 frames per channel, often fewer. The buffers belong to the decoder
        // and last until the next call, so they are copied at once.
        const long got = ov_read_float(&file, &pcm, 4096, &section);
        if (got == 0) break;
        if (got < 0) throw std::runtime_error("corrupt stream: " + path.string());
        for (std::size_t c = 0; c < sound.channels.size(); ++c) {
            sound.channels[c].insert(sound.channels[c].end(), pcm[c], pcm[c] + got);
        }
    }
    return sound;
}

}  // namespace soundgen
