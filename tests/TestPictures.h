#pragma once
// Pictures for tests of pages with images, made and read with gdk-pixbuf.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <string>

/// A w x h picture of one colour (0xRRGGBB) in a gdk-pixbuf format ("png", "jpeg").
inline std::string solidPicture(const char* format, int w, int h, uint32_t rgb) {
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
    gdk_pixbuf_fill(pb, rgb << 8 | 0xff);
    gchar* buf = nullptr;
    gsize size = 0;
    GError* err = nullptr;
    gdk_pixbuf_save_to_buffer(pb, &buf, &size, format, &err, nullptr);
    g_clear_error(&err);
    std::string out(buf ? buf : "", size);
    g_free(buf);
    g_object_unref(pb);
    return out;
}

/// The colour 0xRRGGBB at (x, y) of a PNG file; 0xFF000000 when it cannot be read.
inline uint32_t pixelOfFile(const std::string& path, int x, int y) {
    GError* err = nullptr;
    GdkPixbuf* pb = gdk_pixbuf_new_from_file(path.c_str(), &err);
    g_clear_error(&err);
    if (!pb) return 0xFF000000u;
    uint32_t out = 0xFF000000u;
    if (x >= 0 && y >= 0 && x < gdk_pixbuf_get_width(pb) && y < gdk_pixbuf_get_height(pb)) {
        const guchar* p = gdk_pixbuf_read_pixels(pb) + y * gdk_pixbuf_get_rowstride(pb) +
                          x * gdk_pixbuf_get_n_channels(pb);
        out = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    g_object_unref(pb);
    return out;
}
