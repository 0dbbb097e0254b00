/*
 * Writes small PNGs of many kinds through libpng, reads them back with PngReader and compares the
 * pixels. A computed pattern is the source of the image data, so a test can work out a pixel's
 * expected value again instead of keeping picture files. writePng packs the pattern into rows and
 * hands them to writeRaw, which does the libpng calls. The expected pixels come from SDL_image in
 * the first test and from the pattern itself in the second. The last test damages a good file's
 * bytes and expects a null result.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "TempDir.h"
#include "pine/PngReader.h"

using namespace pine;

namespace {

// One PNG layout to write. The flags default to false, so a name, a colour type and a depth
// describe a plain picture without interlacing or tRNS data.
struct Kind {
    const char* name;
    int color;  // PNG_COLOR_TYPE_*
    int depth;
    bool interlaced = false;
    bool trns = false;  // a transparent colour (gray, RGB) or alphas for the palette
};

constexpr int kW = 19, kH = 7;  // odd sizes: packed rows end mid-byte, Adam7 passes are ragged

// Samples of the test pattern, in the range of `depth` bits.
int sample(int x, int y, int channel, int depth) {
    const int max = (1 << depth) - 1;
    static const int alphas[] = {0, 255, 1, 128, 254, 77, 255, 0, 200};
    // Colour channels wrap at 256, while alpha cycles through a table that includes 0, 1, 254 and
    // 255, the edge values of premultiplying. Sample (1, 0) of channel 1 is 37 + 91 = 128.
    const int v = channel == 3 ? alphas[(x + 2 * y) % 9] : (x * 37 + y * 53 + channel * 91) % 256;
    // Scaling by 257 repeats the byte in both halves, so 255 becomes 65535. Lower depths round
    // down: 128 at 4 bits is 128 * 15 / 255 = 7.
    return depth == 16 ? v * 257 : v * max / 255;
}

// Only raw pointers here: libpng leaves by longjmp on an error.
bool writeRaw(std::FILE* f, const Kind* k, png_bytepp rows, png_colorp palette, int colors, png_bytep alphas,
              png_color_16p key) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error in any call below jumps back here and takes the cleanup branch. png and info
    // are set before setjmp and not changed until the final destroy, so their values still hold
    // after the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, kW, kH, k->depth, k->color,
                 k->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette, colors);
    // A palette takes a list of alphas with its length; gray and RGB take one key colour, and the
    // count is then 0.
    if (alphas || key) png_set_tRNS(png, info, alphas, alphas ? colors : 0, key);
    png_write_info(png, info);
    // png_write_image makes the Adam7 passes itself, so interlaced kinds use the same full rows as
    // the others.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The test pattern as a PNG of the given kind.
void writePng(const std::string& file, const Kind& k) {
    const bool palette = k.color == PNG_COLOR_TYPE_PALETTE;
    const int channels = palette                                ? 1
                         : k.color == PNG_COLOR_TYPE_GRAY       ? 1
                         : k.color == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : k.color == PNG_COLOR_TYPE_RGB        ? 3
                                                                : 4;
    // The palette has as many entries as an index can name: 2 at 1 bit, 16 at 4 bits. The cap at 8
    // keeps 16-bit kinds, which have no palette, from asking for 65536.
    const int colors = 1 << std::min(k.depth, 8);
    std::vector<png_color> pal;
    std::vector<png_byte> alphas;
    for (int i = 0; palette && i < colors; ++i) {
        // The casts wrap modulo 256, so entry 9 gets a red of 279 - 256 = 23.
        pal.push_back({static_cast<png_byte>(i * 31), static_cast<png_byte>(255 - i * 7),
                       static_cast<png_byte>(i * i)});
        // With x = y = i the table index is 3i % 9, so the alphas repeat 0, 128, 255: transparent,
        // partial and opaque entries all occur once there are three colours.
        alphas.push_back(static_cast<png_byte>(sample(i, i, 3, 8)));
    }
    // Rounded up to whole bytes: 19 gray pixels of 4 bits are 76 bits, which take 10 bytes.
    const auto rowBytes = static_cast<std::size_t>((kW * channels * k.depth + 7) / 8);
    std::vector<std::vector<png_byte>> data(static_cast<std::size_t>(kH), std::vector<png_byte>(rowBytes, 0));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < channels; ++c) {
                // Gray and alpha take the pattern's second and alpha channels; palettes an index.
                const int channel = palette ? 0 : (channels <= 2 ? (c == 0 ? 1 : 3) : c);
                const int v = palette ? (x + y * kW) % colors : sample(x, y, channel, k.depth);
                // Offset of the sample from the start of its row, in bits. The pixels are packed
                // without gaps, so a sample under 8 bits may start inside a byte.
                const auto bit = static_cast<std::size_t>((x * channels + c) * k.depth);
                auto& row = data[static_cast<std::size_t>(y)];
                if (k.depth == 16) {
                    // PNG stores 16-bit samples with the high byte first.
                    row[bit / 8] = static_cast<png_byte>(v >> 8);
                    row[bit / 8 + 1] = static_cast<png_byte>(v);
                } else {
                    // The leftmost pixel goes into the highest bits. At 4 bits, x = 2 starts at
                    // bit 8 and shifts by 4, and x = 3 starts at bit 12 and shifts by 0, so both
                    // share byte 1. The OR needs the rows to start out as zeros.
                    row[bit / 8] |= static_cast<png_byte>(v << (8 - k.depth - static_cast<int>(bit % 8)));
                }
            }
    // These pointers refer into data, which must not be resized until the file is written.
    std::vector<png_bytep> rows;
    for (auto& r : data) rows.push_back(r.data());
    png_color_16 key{};
    // The key is the colour of pixel (1, 0), so at least one pixel matches it. Gray uses channel 1
    // here because the gray samples above do.
    key.gray = static_cast<png_uint_16>(sample(1, 0, 1, k.depth));
    key.red = static_cast<png_uint_16>(sample(1, 0, 0, k.depth));
    key.green = static_cast<png_uint_16>(sample(1, 0, 1, k.depth));
    key.blue = static_cast<png_uint_16>(sample(1, 0, 2, k.depth));
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const bool ok =
        writeRaw(f, &k, rows.data(), palette ? pal.data() : nullptr, colors,
                 palette && k.trns ? alphas.data() : nullptr, !palette && k.trns ? &key : nullptr);
    // Closed before the result is checked, so a failed write leaves no open file and a good one is
    // flushed before it is read.
    std::fclose(f);
    ASSERT_TRUE(ok) << k.name;
}

}  // namespace

// Every kind of PNG decodes to the pixels the general path gives: SDL_image's surface, converted
// and premultiplied.
TEST(PngReader, DecodesEveryKindAsTheGeneralPathDoes) {
    const Kind kinds[] = {
        {"rgba", PNG_COLOR_TYPE_RGBA, 8},
        {"rgba interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
        {"rgba 16-bit", PNG_COLOR_TYPE_RGBA, 16},
        {"rgb", PNG_COLOR_TYPE_RGB, 8},
        {"rgb with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"rgb 16-bit interlaced", PNG_COLOR_TYPE_RGB, 16, true},
        {"gray", PNG_COLOR_TYPE_GRAY, 8},
        {"gray 2-bit", PNG_COLOR_TYPE_GRAY, 2},
        {"gray 4-bit", PNG_COLOR_TYPE_GRAY, 4},
        {"gray and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette 4-bit with alphas", PNG_COLOR_TYPE_PALETTE, 4, false, true},
        {"palette 1-bit with alphas, interlaced", PNG_COLOR_TYPE_PALETTE, 1, true, true},
    };
    TempDir dir;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string file = (dir / "p.png").string();
        writePng(file, k);
        SDL_Surface* s = IMG_Load(file.c_str());
        ASSERT_NE(s, nullptr);
        const BitmapPtr expected = Bitmap::fromSurface(s);
        SDL_FreeSurface(s);
        const BitmapPtr got = PngReader::read(file);
        ASSERT_NE(got, nullptr);
        ASSERT_EQ(got->width, kW);
        ASSERT_EQ(got->height, kH);
        EXPECT_EQ(got->opaque, expected->opaque);
        // Counts each differing pixel but prints just the first three, so one broken kind does not
        // flood the log.
        int wrong = 0;
        for (std::size_t i = 0; i < got->pixels.size(); ++i)
            if (got->pixels[i] != expected->pixels[i] && ++wrong <= 3)
                ADD_FAILURE() << "pixel " << i % kW << "," << i / kW << ": " << std::hex << got->pixels[i]
                              << " instead of " << expected->pixels[i];
        EXPECT_EQ(wrong, 0);
    }
}

// The general path gets this kind wrong (its colours are off), so the pattern is the reference.
TEST(PngReader, GrayWithATransparentLevel) {
    TempDir dir;
    const std::string file = (dir / "p.png").string();
    writePng(file, {"gray with a transparent level", PNG_COLOR_TYPE_GRAY, 4, false, true});
    const BitmapPtr got = PngReader::read(file);
    ASSERT_NE(got, nullptr);
    EXPECT_FALSE(got->opaque);
    // Level 7, the 4-bit value of pixel (1, 0) and the key that writePng stored. Other pixels with
    // the same level must turn transparent too.
    const int key = sample(1, 0, 1, 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int v = sample(x, y, 1, 4);
            // 17 spreads 4 bits over the whole byte: 15 becomes 255 and 7 becomes 119.
            const auto g = static_cast<std::uint32_t>(v * 17);
            EXPECT_EQ(got->row(y)[x], v == key ? 0u : 0xff000000u | g << 16 | g << 8 | g) << x << "," << y;
        }
}

// The stream's own checksum is not checked, so a damaged picture must still be refused by its
// chunks' checksums and lengths.
TEST(PngReader, RefusesDamagedAndForeignFiles) {
    TempDir dir;
    const std::string good = (dir / "good.png").string();
    writePng(good, {"rgba", PNG_COLOR_TYPE_RGBA, 8});
    // The undamaged file must be readable, or the refusals below would prove nothing.
    ASSERT_NE(PngReader::read(good), nullptr);
    const std::string bytes = readBytes(good);
    const std::size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);

    std::string flipped = bytes;
    // Skips the 4 letters of the chunk type and goes 20 bytes into the data. The stored CRC stays
    // as it was and no longer fits.
    flipped[idat + 4 + 20] = static_cast<char>(flipped[idat + 4 + 20] ^ 0x10);
    std::string checksum = bytes;  // the stored CRC of the image data
    // The chunk length stands big-endian just before the type. Its low two bytes are enough, as
    // the raw rows come to only 7 * 77 = 539 bytes.
    const std::size_t length = static_cast<unsigned char>(bytes[idat - 1]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(bytes[idat - 2])) << 8;
    checksum[idat + 4 + length] = static_cast<char>(checksum[idat + 4 + length] ^ 1);
    // The cut at 33 keeps the 8-byte signature and the 25-byte IHDR chunk, so the file ends where
    // the next chunk should start.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a flipped bit in the image data", flipped},
        {"a wrong checksum of the image data", checksum},
        {"cut inside the image data", bytes.substr(0, idat + 30)},
        {"cut after the header", bytes.substr(0, 33)},
        {"no PNG", "GIF89a and then some more bytes"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PngReader::read(dir.write("bad.png", c.bytes).string()), nullptr);
    }
    EXPECT_EQ(PngReader::read((dir / "missing.png").string()), nullptr);
}
