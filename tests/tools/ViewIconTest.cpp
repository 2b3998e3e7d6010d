// kelvara-view's icons: a square of the asked size, transparent around the art, and over
// white exactly the picture it draws without --transparent.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestRuntime.h"

namespace fs = std::filesystem;

namespace {

// Runs the viewer twice at each size, with and without a transparent background, and compares the
// two images pixel by pixel. view() builds and runs the command line, load() decodes the file it
// wrote into a Picture, and the test blends the transparent picture over white and keeps the
// largest difference from the opaque one. Both sizes write to the same two files, so each pass has
// to load them before the next overwrites them.
struct Picture {
    int w = 0, h = 0;
    bool alpha = false;
    std::vector<uint8_t> rgba;  ///< straight alpha, 4 bytes a pixel
    uint8_t at(int x, int y, int channel) const { return rgba[(size_t(y) * w + x) * 4 + channel]; }
};

bool load(const std::string& path, Picture& pic) {
    GError* err = nullptr;
    GdkPixbuf* pb = gdk_pixbuf_new_from_file(path.c_str(), &err);
    g_clear_error(&err);
    if (!pb) return false;
    pic.w = gdk_pixbuf_get_width(pb);
    pic.h = gdk_pixbuf_get_height(pb);
    pic.alpha = gdk_pixbuf_get_has_alpha(pb);
    const int n = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
    const guchar* px = gdk_pixbuf_read_pixels(pb);
    pic.rgba.clear();
    // Rows are addressed by the stride because gdk-pixbuf may pad them. A three-channel image gets
    // 255 as its fourth byte, so at() reads both kinds of picture alike.
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x)
            for (int c = 0; c < 4; ++c)
                pic.rgba.push_back(c < n ? px[y * stride + x * n + c] : 255);
    g_object_unref(pb);
    return true;
}

int view(const std::string& args) {
    const std::string tool = (fs::path(KELVARA_BINARY).parent_path() / "kelvara-view").string();
    const std::string cmd =
        tool + " PlayerBody0 --assets " + KELVARA_SOURCE_ASSETS + " " + args + " >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    // A command that did not exit normally gives -1, which cannot pass for the 0 the test expects.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace

TEST(ViewIcon, TransparentSquareMatchesTheOpaquePictureOverWhite) {
    if (!fs::exists(fs::path(KELVARA_BINARY).parent_path() / "kelvara-view"))
        GTEST_SKIP() << "kelvara-view not built";
    TestRuntime rt(false);
    const std::string clear = rt.saveDir + "/clear.png", opaque = rt.saveDir + "/opaque.png";
    for (int size : {16, 64}) {
        SCOPED_TRACE(size);
        const std::string n = std::to_string(size);
        ASSERT_EQ(view("--size " + n + " --transparent --out " + clear), 0);
        ASSERT_EQ(view("--size " + n + " --out " + opaque), 0);
        Picture c, o;
        ASSERT_TRUE(load(clear, c));
        ASSERT_TRUE(load(opaque, o));
        EXPECT_EQ(c.w, size);
        EXPECT_EQ(c.h, size);
        EXPECT_TRUE(c.alpha);
        ASSERT_EQ(o.w, size);
        ASSERT_EQ(o.h, size);
        // Clear around the art, opaque in the middle of the body.
        EXPECT_EQ(c.at(0, 0, 3), 0);
        EXPECT_EQ(c.at(size / 2, size / 2, 3), 255);
        int worst = 0, partial = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int a = c.at(x, y, 3);
                partial += a > 0 && a < 255;
                for (int ch = 0; ch < 3; ++ch) {
                    // The 127 rounds to the nearest value instead of down: channel 100 at alpha
                    // 128 gives (12800 + 32385 + 127) / 255 = 177. Fully clear pixels come out as
                    // 255, whatever colour they store.
                    const int overWhite = (c.at(x, y, ch) * a + 255 * (255 - a) + 127) / 255;
                    worst = std::max(worst, std::abs(overWhite - o.at(x, y, ch)));
                }
            }
        EXPECT_LE(worst, 3) << "the transparent icon over white is the opaque picture";
        EXPECT_GT(partial, 0) << "edges are smoothed, not cut";
    }
}
