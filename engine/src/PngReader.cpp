#include "pine/PngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace pine {

namespace {

struct Decode {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    Bitmap* bitmap = nullptr;
};

[[noreturn]] void fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void quiet(png_structp, png_const_charp) {}

// Straight 0xAARRGGBB to premultiplied, in place; whether every pixel was opaque.
bool premultiplyRow(std::uint32_t* row, png_uint_32 width) {
    std::uint32_t all = 0xff000000u;
    for (png_uint_32 x = 0; x < width; ++x) {
        const std::uint32_t p = row[x], a = p >> 24;
        all &= p;
        if (a == 255u) continue;
        row[x] = a == 0 ? 0u
                        : premultiply(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                      static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(a));
    }
    return all == 0xff000000u;
}

bool readRows(Decode& d) {
    png_init_io(d.png, d.file);
#ifdef PNG_IGNORE_ADLER32
    // Each chunk's CRC already covers every compressed byte; the stream's own checksum over the
    // several times larger decompressed data adds nothing to it and costs a pass.
    png_set_option(d.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(d.png, d.info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, color = 0;
    png_get_IHDR(d.png, d.info, &w, &h, &depth, &color, nullptr, nullptr, nullptr);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    // Every kind of PNG to 8-bit B, G, R, A bytes: one little-endian 0xAARRGGBB word a pixel.
    png_set_strip_16(d.png);
    png_set_packing(d.png);
    png_set_expand(d.png);  // palettes, gray below 8 bits, tRNS to alpha
    if ((color & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(d.png);
    png_set_bgr(d.png);
    png_set_filler(d.png, 0xff, PNG_FILLER_AFTER);  // only where there is no alpha
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != static_cast<png_size_t>(w) * 4) return false;

    d.bitmap = new Bitmap(static_cast<int>(w), static_cast<int>(h), Bitmap::Unset{});
    Bitmap& b = *d.bitmap;
    b.opaque = true;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < b.height; ++y) {
            png_read_row(d.png, reinterpret_cast<png_bytep>(b.row(y)), nullptr);
            if (pass == passes - 1 && !premultiplyRow(b.row(y), w)) b.opaque = false;
        }
    png_read_end(d.png, nullptr);  // checks the last chunks' CRCs
    return true;
}

// Only a reference lives in this frame: libpng leaves readRows by longjmp on an error.
bool decode(Decode& d) {
    if (setjmp(png_jmpbuf(d.png))) return false;
    return readRows(d);
}

}  // namespace

BitmapPtr PngReader::read(const std::string& file) {
    Decode d;
    d.file = std::fopen(file.c_str(), "rb");
    if (!d.file) return nullptr;
    std::setvbuf(d.file, nullptr, _IOFBF, std::size_t{64} << 10);
    unsigned char sig[8] = {};
    BitmapPtr out;
    if (std::fread(sig, 1, sizeof sig, d.file) == sizeof sig && png_sig_cmp(sig, 0, sizeof sig) == 0) {
        d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet);
        if (d.png) d.info = png_create_info_struct(d.png);
        if (d.info) {
            png_set_sig_bytes(d.png, sizeof sig);
            const bool ok = decode(d);
            std::unique_ptr<Bitmap> owned(d.bitmap);
            if (ok) out = std::move(owned);
        }
        png_destroy_read_struct(d.png ? &d.png : nullptr, d.info ? &d.info : nullptr, nullptr);
    }
    std::fclose(d.file);
    return out;
}

}  // namespace pine
