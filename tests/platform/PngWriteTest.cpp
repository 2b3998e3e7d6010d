// Shots written as PNG: read back by an independent decoder, the same pixels and the same bytes.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Rasterizer.h"

namespace {

namespace fs = std::filesystem;

/// What a test picture holds.
enum class Look {
    STEPS,   ///< flat runs, steps and a little noise
    FLAT,    ///< large flat fields and rows like the one above: runs longer than a match
    NOISE,   ///< nothing repeats: packs to no less than it is
    SKEWED,  ///< bytes of very different counts: Huffman codes deeper than deflate allows
};

struct Picture {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    int width, height;
    bool opaque;
    Look look = Look::STEPS;
};

// Takes channels from 0 to 255 and rounds down: 250 at alpha 128 gives 32000 / 255 = 125. Alpha 0
// clears the colour as well.
uint32_t premultiplied(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
}

/// Premultiplied ARGB of the picture's look; with alpha, every kind of alpha (clear, partial,
/// whole) appears.
std::vector<uint32_t> makePixels(const Picture& p) {
    std::vector<uint32_t> px(static_cast<size_t>(p.width) * p.height);
    // The seed is fixed, so a failure can be repeated with the same picture.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Drops the low bits, which repeat after short cycles in this kind of generator. The 24
        // bits left are just enough for one opaque colour.
        return seed >> 8;
    };
    if (p.look == Look::FLAT) {
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const bool disc = (x - 300) * (x - 300) + (y - 200) * (y - 200) < 150 * 150;
                // The clear left third wins over the disc: at width 640 it covers x below 213,
                // cutting into a disc that starts at x = 151. Elsewhere the disc is half
                // transparent and the field is opaque.
                const uint32_t a = p.opaque ? 255 : (x < p.width / 3 ? 0 : disc ? 128 : 255);
                px[static_cast<size_t>(y) * p.width + x] =
                    disc ? premultiplied(a, 250, 200, 40) : premultiplied(a, 40, 60, 90 + y / 100);
            }
        return px;
    }
    if (p.look == Look::NOISE || p.look == Look::SKEWED) {
        // Skewed: byte value v (of 24) appears about as often as the v-th Fibonacci number.
        std::vector<uint32_t> share = {1, 1};
        while (share.size() < 24)
            share.push_back(share[share.size() - 1] + share[share.size() - 2]);
        uint32_t total = 0;
        for (uint32_t n : share) total += n;
        // Picks a point below the total of 121,392 and walks the shares until it falls inside one:
        // 0 gives value 0, 1 gives 1, 2 and 3 give 2, and 4 starts value 3. Weights that grow like
        // this make an unrestricted Huffman tree nearly as deep as it has symbols, well past
        // deflate's 15 bits.
        auto skewedByte = [&] {
            uint32_t pick = next() % total;
            uint32_t v = 0;
            while (v + 1 < share.size() && pick >= share[v]) pick -= share[v++];
            return v;
        };
        // The order in which the calls inside one expression run is up to the compiler, so pixels
        // may differ between builds. The test compares only against the pixels it made itself.
        for (auto& q : px) {
            if (p.look == Look::NOISE) {
                q = p.opaque
                        ? 0xff000000u | next()
                        : premultiplied(next() & 0xff, next() & 0xff, next() & 0xff, next() & 0xff);
            } else {
                q = 0xff000000u | (skewedByte() << 16) | (skewedByte() << 8) | skewedByte();
            }
        }
        return px;
    }
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            seed = seed * 1103515245u + 12345u;
            uint32_t r = (x / 7 * 40) & 0xff, g = (y * 3) & 0xff, b = (x * y / 5) & 0xff;
            // About one pixel in sixteen, when the top four bits are zero, gets a random red to
            // break up the regular steps.
            if ((seed >> 28) == 0) r = (seed >> 8) & 0xff;
            uint32_t a =
                p.opaque ? 255 : ((x + y) % 5 == 0 ? 0 : (x % 3 == 0 ? 255 : (seed >> 16) & 0xff));
            r = r * a / 255;
            g = g * a / 255;
            b = b * a / 255;
            px[static_cast<size_t>(y) * p.width + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return px;
}

/// What a reader that premultiplies straight alpha (as cairo does) gives for a pixel.
uint32_t afterRoundTrip(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    auto channel = [a](uint32_t c) {
        uint32_t straight = std::min(255u, (c * 255 + a / 2) / a);
        // Adding 0x80 and folding in the high byte divides by 255 with rounding, without a
        // division.
        uint32_t t = a * straight + 0x80;
        return (t + (t >> 8)) >> 8;
    };
    return (a << 24) | (channel((p >> 16) & 0xff) << 16) | (channel((p >> 8) & 0xff) << 8) |
           channel(p & 0xff);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PngWrite : public ::testing::TestWithParam<Picture> {};

TEST_P(PngWrite, ReadsBackToTheSamePixelsAndTheSameBytes) {
    const Picture& p = GetParam();
    const auto px = makePixels(p);
    const TempDir dir("kelvara-png");
    const std::string a = dir.path + "/a.png", b = dir.path + "/b.png";
    std::string err;
    ASSERT_TRUE(rt::Rasterizer::writePng(a, p.width, p.height, px.data(), p.width * 4, err)) << err;
    ASSERT_TRUE(rt::Rasterizer::writePng(b, p.width, p.height, px.data(), p.width * 4, err)) << err;
    // Two writes of the same pixels must give identical files, so the output may not depend on
    // time or leftover memory.
    EXPECT_EQ(fileBytes(a), fileBytes(b));

    cairo_surface_t* s = cairo_image_surface_create_from_png(a.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    // The writer is never told whether the picture is opaque; it has to find out from the pixels
    // and leave the alpha channel out when it is not needed.
    EXPECT_EQ(cairo_image_surface_get_format(s),
              p.opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32);
    ASSERT_EQ(cairo_image_surface_get_width(s), p.width);
    ASSERT_EQ(cairo_image_surface_get_height(s), p.height);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int wrong = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint32_t got =
                reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x];
            uint32_t want = afterRoundTrip(px[static_cast<size_t>(y) * p.width + x]);
            if (p.opaque) {
                // The top byte of an RGB24 pixel is unused in cairo, so its value must not count.
                got &= 0xffffff;
                want &= 0xffffff;
            }
            // The count goes up for each wrong pixel, but only the first three are printed.
            if (got != want && ++wrong <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got
                              << " != " << want;
        }
    EXPECT_EQ(wrong, 0);
    cairo_surface_destroy(s);
}

// The widest picture has 11000 * 3 = 33,000 bytes of colour in a row, just over deflate's window
// of 32,768. Its four rows lie above the disc, so they are entirely flat.
INSTANTIATE_TEST_SUITE_P(
    Png, PngWrite,
    ::testing::Values(Picture{"FullFrameOpaque", 640, 960, true},
                      Picture{"WithAlpha", 203, 157, false}, Picture{"TinyWithAlpha", 5, 3, false},
                      Picture{"OnePixel", 1, 1, true},
                      Picture{"FlatOpaque", 640, 960, true, Look::FLAT},
                      Picture{"FlatWithAlpha", 640, 480, false, Look::FLAT},
                      Picture{"NoiseOpaque", 300, 500, true, Look::NOISE},
                      Picture{"NoiseWithAlpha", 200, 300, false, Look::NOISE},
                      Picture{"SkewedCounts", 640, 200, true, Look::SKEWED},
                      // A row back is farther than deflate reaches.
                      Picture{"RowsFartherThanTheWindow", 11000, 4, true, Look::FLAT}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Png, AFailedWriteSaysSoAndLeavesNoFileAndNoDeviceHarmed) {
    const std::vector<uint32_t> px(64 * 64, 0xff336699u);
    std::string err;
    EXPECT_FALSE(rt::Rasterizer::writePng("/nonexistent-dir/x.png", 64, 64, px.data(), 256, err));
    EXPECT_NE(err.find("/nonexistent-dir/x.png"), std::string::npos) << err;
    // This Linux device opens normally but refuses data as if the disk were full, so the failure
    // comes while writing and not while opening. Clearing up after it must not remove the path,
    // since it is a device and not a file the writer made.
    if (fs::exists("/dev/full")) {
        err.clear();
        EXPECT_FALSE(rt::Rasterizer::writePng("/dev/full", 64, 64, px.data(), 256, err));
        EXPECT_NE(err.find("cannot write the PNG"), std::string::npos) << err;
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
    err.clear();
    // An empty picture is refused with a reason, even though the path could be written.
    EXPECT_FALSE(rt::Rasterizer::writePng("unused.png", 0, 0, px.data(), 0, err));
    EXPECT_FALSE(err.empty());
}

}  // namespace
