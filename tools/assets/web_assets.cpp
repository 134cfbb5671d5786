// tambrel-web-assets IN_DIR OUT_DIR: the web page's copy of the generated assets, for a download that a
// phone fetches before the first frame. Textures (Textures/**.png, opaque and full of fine noise, which PNG
// hardly shrinks) become JPEG at a quality that keeps their detail; sound clips (Sounds/*.wav) become Ogg
// Vorbis, which the page's mixer decodes. Sizes, names below the folders and everything else stay as they
// are; the desktop build keeps the generated files themselves. Like the generator, the output depends only on
// the input and this program.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stb_image.h>
#include <stb_image_write.h>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>

namespace fs = std::filesystem;

namespace {

// 4:4:4 JPEG (stb's writer keeps full colour resolution from 90 up) at a quality whose error is below what
// the eye sees (some 48 dB on the dice): the pips' edges stay sharp.
constexpr int kJpegQuality = 95;
// Vorbis' quality scale runs from -0.1 to 1; 0.3 keeps the clips clean at a fraction of their PCM size.
constexpr float kVorbisQuality = 0.3f;
// A fixed stream serial number, so that two builds write the same bytes.
constexpr int kOggSerial = 0x54414d42;

bool convertTexture(const fs::path& in, const fs::path& out) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(in.string().c_str(), &w, &h, &n, 3);
    if (!px) {
        std::fprintf(stderr, "%s: %s\n", in.string().c_str(), stbi_failure_reason());
        return false;
    }
    if (n == 4 || n == 2)
        std::fprintf(stderr, "%s: its alpha channel is dropped (the game's textures are opaque)\n",
                     in.string().c_str());
    const bool ok = stbi_write_jpg(out.string().c_str(), w, h, 3, px, kJpegQuality) != 0;
    stbi_image_free(px);
    if (!ok)
        std::fprintf(stderr, "%s: cannot be written\n", out.string().c_str());
    return ok;
}

std::uint32_t le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

struct Pcm {
    int channels = 0;
    long rate = 0;
    std::vector<std::int16_t> samples; // interleaved
};

// A 16-bit PCM WAV file, as the generator writes them; its chunks are walked, so extra ones are skipped.
bool readWav(const fs::path& in, Pcm& pcm) {
    std::ifstream f(in, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    bool format = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = le(&b[at + 4], 4);
        const unsigned char* body = &b[at + 8];
        if (at + 8 + size > b.size())
            return false;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            if (le(body, 2) != 1 || le(body + 14, 2) != 16)
                return false; // only 16-bit PCM
            pcm.channels = static_cast<int>(le(body + 2, 2));
            pcm.rate = static_cast<long>(le(body + 4, 4));
            format = pcm.channels > 0 && pcm.rate > 0;
        } else if (std::memcmp(&b[at], "data", 4) == 0 && format) {
            pcm.samples.resize(size / 2);
            for (std::size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = static_cast<std::int16_t>(le(body + 2 * i, 2));
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

bool writeVorbis(const Pcm& pcm, const fs::path& out) {
    std::FILE* file = std::fopen(out.string().c_str(), "wb");
    if (!file)
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, pcm.channels, pcm.rate, kVorbisQuality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(file);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, kOggSerial);
    ogg_page og;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    bool ok = true;
    auto write = [&](const ogg_page& page) {
        ok = ok && std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file) ==
                       static_cast<std::size_t>(page.header_len);
        ok = ok && std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file) ==
                       static_cast<std::size_t>(page.body_len);
    };
    // The headers on pages of their own, as decoders expect.
    while (ogg_stream_flush(&os, &og) != 0)
        write(og);
    const std::size_t frames = pcm.samples.size() / static_cast<std::size_t>(pcm.channels);
    constexpr std::size_t kChunk = 4096;
    bool ended = false;
    for (std::size_t at = 0; !ended;) {
        const std::size_t n = std::min(kChunk, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0); // the end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < pcm.channels; ++c)
                    buffer[c][i] = pcm.samples[(at + i) * static_cast<std::size_t>(pcm.channels) +
                                               static_cast<std::size_t>(c)] /
                                   32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    write(og);
                    ended = ended || ogg_page_eos(&og) != 0;
                }
            }
        }
        if (n == 0)
            ended = true;
    }
    while (ogg_stream_flush(&os, &og) != 0)
        write(og);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(file) == 0 && ok;
}

bool convertSound(const fs::path& in, const fs::path& out) {
    Pcm pcm;
    if (!readWav(in, pcm)) {
        std::fprintf(stderr, "%s: not a 16-bit PCM WAV file\n", in.string().c_str());
        return false;
    }
    if (!writeVorbis(pcm, out)) {
        std::fprintf(stderr, "%s: cannot be encoded\n", out.string().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const fs::path in = argv[1], out = argv[2];
    bool ok = true;
    int files = 0;
    std::vector<fs::path> found;
    for (const char* folder : {"Textures", "Sounds"})
        if (fs::is_directory(in / folder))
            for (const auto& e : fs::recursive_directory_iterator(in / folder))
                if (e.is_regular_file())
                    found.push_back(e.path());
    for (const auto& file : found) {
        const fs::path rel = fs::relative(file, in);
        fs::path target = out / rel;
        fs::create_directories(target.parent_path());
        const std::string ext = file.extension().string();
        if (ext == ".png" && *rel.begin() == "Textures") {
            target.replace_extension(".jpg");
            ok = convertTexture(file, target) && ok;
        } else if (ext == ".wav" && *rel.begin() == "Sounds") {
            target.replace_extension(".ogg");
            ok = convertSound(file, target) && ok;
        } else {
            fs::copy_file(file, target, fs::copy_options::overwrite_existing);
        }
        ++files;
    }
    if (files == 0) {
        std::fprintf(stderr, "%s: no Textures or Sounds to convert\n", in.string().c_str());
        return 1;
    }
    return ok ? 0 : 1;
}
