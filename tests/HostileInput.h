#pragma once
// Pages and pictures a hostile server could send, made at test time (the large ones would be
// megabytes in the repository): small inputs whose handling costs far more than their size
// suggests.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

namespace hostile {

/// s written n times: markup that nests, or rows of a table.
inline std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

inline void put32be(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(v >> shift & 0xFF);
}

/// A PNG signature and header stating w x h (8-bit RGBA), then the end chunk; no pixels.
inline std::string pngHeader(uint32_t w, uint32_t h) {
    std::string ihdr = "IHDR";
    put32be(ihdr, w);
    put32be(ihdr, h);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    // The checksum of a chunk: CRC-32 of its type and data.
    auto crc = [](const std::string& b) {
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char byte : b) {
            c ^= byte;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    std::string out = "\x89PNG\r\n\x1a\n";
    put32be(out, 13);
    out += ihdr;
    put32be(out, crc(ihdr));
    put32be(out, 0);
    out += "IEND";
    put32be(out, crc("IEND"));
    return out;
}

/// A w x h JPEG of one flat colour: every pixel is `pixel` (one byte a component, in
/// `space`), progressive when asked; `scans` receives how many scans the writer made.
inline std::string flatJpeg(int w, int h, J_COLOR_SPACE space,
                            const std::vector<unsigned char>& pixel, bool progressive,
                            int* scans = nullptr) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = static_cast<int>(pixel.size());
    c.in_color_space = space;
    jpeg_set_defaults(&c);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row;
    for (int x = 0; x < w; ++x) row.insert(row.end(), pixel.begin(), pixel.end());
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    if (scans) *scans = c.num_scans;
    jpeg_destroy_compress(&c);
    std::string file(reinterpret_cast<char*>(buf), size);
    free(buf);
    return file;
}

/// A progressive grey JPEG of w x h, one flat tone, whose last scan is repeated until the file
/// has `scans` scans (each repeat is a few bytes: the picture has no detail to refine, yet a
/// decoder walks every block of the picture once per scan).
inline std::string progressiveJpeg(int w, int h, int scans) {
    int written = 0;
    const std::string file = flatJpeg(w, h, JCS_GRAYSCALE, {0x80}, true, &written);
    // The last scan runs from the last start-of-scan marker to the end-of-image marker.
    const size_t last = file.rfind("\xFF\xDA");
    const size_t end = file.size() - 2;
    const std::string scan = file.substr(last, end - last);
    std::string out = file.substr(0, end);
    out.reserve(out.size() +
                scan.size() * static_cast<size_t>(scans > written ? scans - written : 0));
    for (int i = written; i < scans; ++i) out += scan;
    return out + "\xFF\xD9";
}

/// A GIF of a 1x1 screen with `frames` frames of one pixel each, every frame with its own
/// graphic control block: 23 bytes a frame.
inline std::string manyFrameGif(int frames) {
    std::string out = "GIF89a";
    out += std::string("\x01\x00\x01\x00\x80\x00\x00", 7);  // 1x1, a global table of 2
    out += std::string("\xFF\x00\x00\x00\x00\xFF", 6);      // red, blue
    const std::string frame = std::string("\x21\xF9\x04\x00\x01\x00\x00\x00", 8) +  // 10 ms
                              std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10) +
                              // LZW of one pixel of colour 0: clear, 0, end in 3-bit codes
                              std::string("\x02\x02\x44\x01\x00", 5);
    out.reserve(out.size() + frame.size() * static_cast<size_t>(frames) + 1);
    for (int i = 0; i < frames; ++i) out += frame;
    return out + "\x3B";
}

}  // namespace hostile
