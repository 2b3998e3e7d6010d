// Pictures a server sends: what decodes, and hostile files whose decoding would cost far
// more than their size are refused or read only as far as the picture shown.
#include <gtest/gtest.h>

#include "HostileInput.h"
#include "TestPictures.h"
#include "platform/HtmlView.h"
#include "platform/PictureDecoder.h"

namespace {

/// The GIF of `frames` frames with its last frame stating a size of 65535 x 65535.
std::string gifWithHugeLastFrame(int frames) {
    std::string gif = hostile::manyFrameGif(frames);
    const size_t at = gif.rfind(std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00", 9));
    for (size_t i = at + 5; i < at + 9; ++i) gif[i] = '\xFF';
    return gif;
}

/// A w x h JPEG in print colours of one ink mix (C, M, Y, K stored inverted, as the common
/// writers store them).
std::string cmykJpeg(int w, int h, const unsigned char ink[4]) {
    return hostile::flatJpeg(w, h, JCS_CMYK, {ink, ink + 4}, false);
}

}  // namespace

TEST(PictureDecoderTest, JpegsOfEveryColourSpaceDecode) {
    const unsigned char red[4] = {255, 0, 0, 255};
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t pixel;
    };
    const Case cases[] = {
        {"RGB", solidPicture("jpeg", 8, 8, 0x0000ff), 0xFF0000FFu},
        {"grey", hostile::progressiveJpeg(8, 8, 1), 0xFF808080u},
        {"CMYK", cmykJpeg(8, 8, red), 0xFFFF0000u},
    };
    for (const auto& c : cases) {
        const rt::RasterImage img = rt::PictureDecoder::decode(c.bytes, 64);
        ASSERT_EQ(img.width, 8) << c.what;
        ASSERT_EQ(img.height, 8) << c.what;
        for (int shift : {0, 8, 16, 24})
            EXPECT_NEAR(int(img.pixels.at(27) >> shift & 0xFF), int(c.pixel >> shift & 0xFF), 3)
                << c.what << std::hex << " " << img.pixels.at(27);
    }
}

TEST(PictureDecoderTest, HostilePicturesAreRefusedOrReadOnlyAsFarAsShown) {
    const long cap = rt::HtmlView::kMaxPicturePixels;
    const int scans = rt::PictureDecoder::kMaxScans;
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t pixel;  ///< the top-left pixel decoded; 0 for a refusal
    };
    const Case cases[] = {
        // The stated size is checked before anything is allocated, without wrapping.
        {"PNG of 4294967295 x 4294967295", hostile::pngHeader(4294967295u, 4294967295u), 0},
        {"PNG of 65536 x 65536", hostile::pngHeader(65536, 65536), 0},
        {"PNG of 2049 x 2048", hostile::pngHeader(2049, 2048), 0},
        // Each scan walks the whole picture again: past the limit the file is refused.
        {"JPEG of 1,000 scans", hostile::progressiveJpeg(2048, 2048, 1000), 0},
        {"JPEG one scan past the limit", hostile::progressiveJpeg(64, 64, scans + 1), 0},
        {"JPEG at the limit", hostile::progressiveJpeg(64, 64, scans), 0xFF808080u},
        // Only the first frame of an animation is read.
        {"GIF of 90,000 frames", hostile::manyFrameGif(90000), 0xFFFF0000u},
        {"GIF whose later frame is huge", gifWithHugeLastFrame(3), 0xFFFF0000u},
        {"GIF cut off after its first frame",
         hostile::manyFrameGif(3).substr(0, hostile::manyFrameGif(3).size() - 6), 0xFFFF0000u},
        {"GIF whose first frame is huge", gifWithHugeLastFrame(1), 0},
        {"GIF cut off in its first frame", hostile::manyFrameGif(1).substr(0, 30), 0},
    };
    for (const auto& c : cases) {
        const rt::RasterImage img = rt::PictureDecoder::decode(c.bytes, cap);
        if (c.pixel == 0) {
            EXPECT_TRUE(img.empty()) << c.what;
            continue;
        }
        ASSERT_FALSE(img.empty()) << c.what;
        const uint32_t p = img.pixels.at(0);
        for (int shift : {0, 8, 16, 24}) {
            const int got = p >> shift & 0xFF, want = c.pixel >> shift & 0xFF;
            EXPECT_NEAR(got, want, 2) << c.what << std::hex << " " << p;
        }
    }
}

TEST(PictureDecoderTest, AWorkerDecodesApartAndMayBeDropped) {
    auto job = rt::PictureDecoder::start(solidPicture("jpeg", 8, 4, 0x0000ff), 100);
    ASSERT_TRUE(job->wait(10000));
    EXPECT_TRUE(job->done());
    const rt::RasterImage img = job->take();
    EXPECT_EQ(img.width, 8);
    EXPECT_EQ(img.height, 4);
    auto over = rt::PictureDecoder::start(solidPicture("png", 11, 10, 0), 100);
    ASSERT_TRUE(over->wait(10000));
    EXPECT_TRUE(over->take().empty()) << "over the pixels allowed";
    // Dropped at once: the worker finishes on its own.
    rt::PictureDecoder::start(hostile::progressiveJpeg(256, 256, 50), 1 << 20).reset();
}
