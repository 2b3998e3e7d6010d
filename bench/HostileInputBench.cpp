// What hostile server input costs the web view: pages that would build vast tables or
// nesting, and pictures whose decoding would cost far more than their size (each refused or
// read only as far as shown). Run with --benchmark_filter=Hostile; peak memory of one input is
// best read with /usr/bin/time -v on a run filtered to it.
#include <benchmark/benchmark.h>

#include <string>

#include "HostileInput.h"
#include "platform/HtmlView.h"
#include "platform/PictureDecoder.h"

namespace {

void layOut(benchmark::State& state, const std::string& page) {
    for (auto _ : state) {
        rt::HtmlView view;
        view.setSize(320, 100);
        benchmark::DoNotOptimize(view.setPage(page));
    }
}

void decode(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            rt::PictureDecoder::decode(bytes, rt::HtmlView::kMaxPicturePixels).width);
}

}  // namespace

BENCHMARK_CAPTURE(layOut, HostileColspan100M, "<table><tr><td colspan=100000000>x</table>")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layOut, HostileNesting50k, hostile::repeat("<div>", 50000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layOut, HostileNestingAtTagLimit,
                  hostile::repeat("<div>", rt::HtmlView::kMaxTags))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layOut, HostileGridAtCellLimit,
                  "<table>" + hostile::repeat("<tr><td colspan=1000>", 49) + "</table>")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layOut, HostileWords120k, hostile::repeat("a ", 120000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, HostilePngHeader4G, hostile::pngHeader(4294967295u, 4294967295u))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, HostileJpegScans1000, hostile::progressiveJpeg(2048, 2048, 1000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, HostileJpegScans109900, hostile::progressiveJpeg(2048, 2048, 109900))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, HostileGifFrames90k, hostile::manyFrameGif(90000))
    ->Unit(benchmark::kMillisecond);
