// What a shot's PNG costs: a 640x960 frame of flat art (a sky, panels, discs, a bar and text)
// encoded in memory, opaque as the game's frames are.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/PngWriter.h"

namespace {

constexpr int kFrameW = 640, kFrameH = 960;

/// A frame like the game's: large flat fields with anti-aliased edges and a gradient.
std::vector<uint32_t> gameLikeFrame() {
    // The vector owns the memory and cairo draws straight into it, so it must not be resized while
    // the surface lives. One row is 640 * 4 = 2560 bytes, with no padding.
    std::vector<uint32_t> px(static_cast<size_t>(kFrameW) * kFrameH);
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px.data()),
                                            CAIRO_FORMAT_RGB24, kFrameW, kFrameH, kFrameW * 4);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kFrameH);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.75, 0.88, 0.95);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.85, 0.93, 0.97);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    cairo_set_source_rgb(cr, 0.2, 0.45, 0.55);
    cairo_rectangle(cr, 0, 0, kFrameW, 115);
    cairo_fill(cr);
    // Panels stand three across and two down, 188 pixels apart: i = 4 is column 1, row 1, so x =
    // 230 and y = 506.
    for (int i = 0; i < 6; ++i) {
        const double x = 42 + (i % 3) * 188, y = 318 + (i / 3) * 188;
        cairo_new_sub_path(cr);
        // Four quarter circles, clockwise from the top right; cairo joins each to the one before
        // with a straight line, which gives a rounded square of side 180.
        cairo_arc(cr, x + 170, y + 10, 10, -M_PI / 2, 0);
        cairo_arc(cr, x + 170, y + 170, 10, 0, M_PI / 2);
        cairo_arc(cr, x + 10, y + 170, 10, M_PI / 2, M_PI);
        cairo_arc(cr, x + 10, y + 10, 10, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.98, 0.96, 0.9);
        // Keeps the path, as the stroke below outlines the same square.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.55, 0.5, 0.45);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_arc(cr, x + 90, y + 90, 30 + 5 * i, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.3 + 0.1 * i, 0.4, 0.8 - 0.1 * i);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_font_size(cr, 40);
    cairo_move_to(cr, 80, 70);
    cairo_show_text(cr, "STAGE 20   00:12");
    cairo_destroy(cr);
    // Drawing must have reached the vector before its pixels are read directly.
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    return px;
}

// The frame is drawn once, outside the timing. The writer and the output vector outlive each pass,
// so capacity they keep is not allocated again.
void BM_PngEncodeFrame(benchmark::State& state) {
    const std::vector<uint32_t> frame = gameLikeFrame();
    rt::PngWriter writer;
    std::vector<unsigned char> file;
    for (auto _ : state) {
        if (!writer.encode(kFrameW, kFrameH, frame.data(), kFrameW * 4, true, file)) {
            state.SkipWithError("encode failed");
            break;
        }
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_KB"] = static_cast<double>(file.size()) / 1024;
}
BENCHMARK(BM_PngEncodeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
