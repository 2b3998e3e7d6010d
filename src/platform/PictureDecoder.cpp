#include "platform/PictureDecoder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <bit>
#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <system_error>
#include <thread>

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

namespace rt {

namespace {

enum class Kind { NONE, PNG, JPEG, GIF };

/// The format of the bytes; any other is not decoded (other loaders can read files or run
/// heavy parsers).
Kind pictureKind(const std::string& b) {
    if (b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return Kind::PNG;
    if (b.size() >= 3 && b.compare(0, 3, "\xFF\xD8\xFF") == 0) return Kind::JPEG;
    if (b.size() >= 6 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
        return Kind::GIF;
    return Kind::NONE;
}

uint64_t byteAt(const std::string& b, size_t i) { return static_cast<unsigned char>(b[i]); }
uint64_t be16(const std::string& b, size_t i) { return byteAt(b, i) << 8 | byteAt(b, i + 1); }
uint64_t le16(const std::string& b, size_t i) { return byteAt(b, i) | byteAt(b, i + 1) << 8; }

/// Whether a stated size is a picture of at most maxPixels pixels. The sides are at most 32
/// bits each, so their product cannot wrap 64 bits.
bool fits(uint64_t w, uint64_t h, long maxPixels) {
    return w > 0 && h > 0 && maxPixels > 0 && w * h <= static_cast<uint64_t>(maxPixels);
}

/// The size a PNG's header states, read before decoding so that a small file that would
/// unpack to a huge picture is refused. False when the header is unreadable.
bool pngSize(const std::string& b, uint64_t& w, uint64_t& h) {
    if (b.size() < 24 || b.compare(12, 4, "IHDR") != 0) return false;
    w = be16(b, 16) << 16 | be16(b, 18);
    h = be16(b, 20) << 16 | be16(b, 22);
    return true;
}

/// The GIF up to the end of its first frame, then the trailer: a decoder given the whole
/// file reads every frame of an animation, though only the first is shown. Empty when the
/// file ends before its first frame does, or the frame is larger than maxPixels.
std::string gifFirstFrame(const std::string& b, long maxPixels) {
    if (b.size() < 13 || !fits(le16(b, 6), le16(b, 8), maxPixels)) return "";
    auto colourTable = [](uint64_t flags) { return flags & 0x80 ? 3u << ((flags & 7) + 1) : 0u; };
    // Data sub-blocks up to the empty one; false when the file ends first.
    auto skipBlocks = [&](size_t& at) {
        while (at < b.size()) {
            const size_t n = byteAt(b, at);
            at += 1 + n;
            if (n == 0) return true;
        }
        return false;
    };
    size_t i = 13 + colourTable(byteAt(b, 10));
    while (i < b.size()) {
        const uint64_t block = byteAt(b, i);
        if (block == 0x21) {  // an extension: its label, then its data
            i += 2;
            if (!skipBlocks(i)) return "";
        } else if (block == 0x2C) {  // an image: its descriptor, colours, code size, data
            if (i + 10 > b.size() || !fits(le16(b, i + 5), le16(b, i + 7), maxPixels)) return "";
            i += 10 + colourTable(byteAt(b, i + 9)) + 1;
            if (!skipBlocks(i)) return "";
            return b.substr(0, i) + "\x3B";
        } else {
            return "";
        }
    }
    return "";
}

/// libjpeg's error handler: a jump back to the decode, which refuses the picture.
struct JpegFailure {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegFailure*>(c->err)->jump, 1);
}

/// Decodes a JPEG into out (premultiplied ARGB: the format has no transparency). The caller
/// owns `out`, so nothing this function keeps lives across the jump of a failure.
bool decodeJpeg(const std::string& b, long maxPixels, RasterImage& out) {
    jpeg_decompress_struct d{};
    JpegFailure failure{};
    d.err = jpeg_std_error(&failure.mgr);
    failure.mgr.error_exit = jpegFail;
    failure.mgr.output_message = [](j_common_ptr) {};  // corrupt data is not reported
    jpeg_progress_mgr progress{};
    progress.progress_monitor = [](j_common_ptr c) {
        if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > PictureDecoder::kMaxScans)
            jpegFail(c);
    };
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&d);
        return false;
    }
    jpeg_create_decompress(&d);
    d.progress = &progress;
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(b.data()),
                 static_cast<unsigned long>(b.size()));
    jpeg_read_header(&d, TRUE);
    if (!fits(d.image_width, d.image_height, maxPixels))
        jpegFail(reinterpret_cast<j_common_ptr>(&d));
    // Bytes B, G, R, A in memory are the native 0xAARRGGBB of a little-endian machine. Print
    // colours (CMYK, YCCK) come as C, M, Y, K, turned to RGB below.
    const bool cmyk = d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK;
    d.out_color_space = cmyk                                         ? JCS_CMYK
                        : std::endian::native == std::endian::little ? JCS_EXT_BGRA
                                                                     : JCS_EXT_ARGB;
    jpeg_start_decompress(&d);
    out.width = static_cast<int>(d.output_width);
    out.height = static_cast<int>(d.output_height);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    while (d.output_scanline < d.output_height) {
        uint32_t* px = &out.pixels[size_t(d.output_scanline) * out.width];
        auto* row = reinterpret_cast<JSAMPROW>(px);
        jpeg_read_scanlines(&d, &row, 1);
        if (!cmyk) continue;
        // Inverted, as the common writers store them: each ink times the black is the light.
        for (int x = 0; x < out.width; ++x) {
            const unsigned char* c = row + 4 * x;
            const uint32_t k = c[3];
            px[x] = 0xFF000000u | (c[0] * k / 255) << 16 | (c[1] * k / 255) << 8 | c[2] * k / 255;
        }
    }
    // What follows the picture (more scans, other data) is not read.
    jpeg_abort_decompress(&d);
    jpeg_destroy_decompress(&d);
    return true;
}

/// PNG, or a GIF cut to its first frame, through gdk-pixbuf.
RasterImage decodePixbuf(const char* type, const std::string& bytes, long maxPixels) {
    RasterImage img;
    GError* err = nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(type, &err);
    if (!loader) {
        g_clear_error(&err);
        return img;
    }
    bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()),
                                      bytes.size(), &err);
    g_clear_error(&err);
    ok = gdk_pixbuf_loader_close(loader, &err) && ok;
    g_clear_error(&err);
    GdkPixbuf* pb = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    const int pw = pb ? gdk_pixbuf_get_width(pb) : 0;
    const int ph = pb ? gdk_pixbuf_get_height(pb) : 0;
    if (pb && fits(pw, ph, maxPixels) && gdk_pixbuf_get_colorspace(pb) == GDK_COLORSPACE_RGB &&
        gdk_pixbuf_get_bits_per_sample(pb) == 8) {
        const int channels = gdk_pixbuf_get_n_channels(pb);
        const bool alpha = gdk_pixbuf_get_has_alpha(pb);
        const int stride = gdk_pixbuf_get_rowstride(pb);
        const guchar* src = gdk_pixbuf_read_pixels(pb);
        img.width = pw;
        img.height = ph;
        img.pixels.resize(static_cast<size_t>(pw) * ph);
        auto premul = [](unsigned c, unsigned a) { return (c * a + 127) / 255; };
        for (int y = 0; y < ph; ++y) {
            const guchar* in = src + static_cast<size_t>(y) * stride;
            uint32_t* row = &img.pixels[static_cast<size_t>(y) * pw];
            for (int x = 0; x < pw; ++x, in += channels) {
                const unsigned a = alpha ? in[3] : 255u;
                row[x] =
                    a << 24 | premul(in[0], a) << 16 | premul(in[1], a) << 8 | premul(in[2], a);
            }
        }
    }
    g_object_unref(loader);
    return img;
}

}  // namespace

RasterImage PictureDecoder::decode(const std::string& bytes, long maxPixels) {
    switch (pictureKind(bytes)) {
        case Kind::PNG: {
            uint64_t w = 0, h = 0;
            if (!pngSize(bytes, w, h) || !fits(w, h, maxPixels)) return {};
            return decodePixbuf("png", bytes, maxPixels);
        }
        case Kind::JPEG: {
            RasterImage img;
            if (!decodeJpeg(bytes, maxPixels, img)) return {};
            return img;
        }
        case Kind::GIF: {
            const std::string first = gifFirstFrame(bytes, maxPixels);
            return first.empty() ? RasterImage{} : decodePixbuf("gif", first, maxPixels);
        }
        case Kind::NONE:
            break;
    }
    return {};
}

bool PictureDecoder::Job::done() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

bool PictureDecoder::Job::wait(int ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done_; });
}

RasterImage PictureDecoder::Job::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_ ? std::move(image_) : RasterImage{};
}

namespace {

/// Decodes waiting for the worker, which reads one picture at a time (a page's pictures at
/// once would each hold their picture and the decoder's own buffers).
struct DecodeQueue {
    struct Work {
        std::weak_ptr<PictureDecoder::Job> job;  ///< gone: the owner dropped it, no decode
        std::string bytes;
        long maxPixels;
    };
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Work> work;
    bool running = false;
};

/// Never destroyed: its worker may still be waiting on it as the process ends.
DecodeQueue& decodeQueue() {
    static auto* q = new DecodeQueue;
    return *q;
}

}  // namespace

std::shared_ptr<PictureDecoder::Job> PictureDecoder::start(std::string bytes, long maxPixels) {
    auto job = std::make_shared<Job>();
    DecodeQueue& q = decodeQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.work.push_back({job, std::move(bytes), maxPixels});
    q.cv.notify_one();
    if (q.running) return job;
    try {
        std::thread([&q] {
            for (;;) {
                std::unique_lock<std::mutex> wait(q.mutex);
                q.cv.wait(wait, [&q] { return !q.work.empty(); });
                DecodeQueue::Work w = std::move(q.work.front());
                q.work.pop_front();
                wait.unlock();
                std::shared_ptr<Job> owner = w.job.lock();
                if (!owner) continue;
                RasterImage img = decode(w.bytes, w.maxPixels);
                std::lock_guard<std::mutex> done(owner->mutex_);
                owner->image_ = std::move(img);
                owner->done_ = true;
                owner->cv_.notify_all();
            }
        }).detach();
        q.running = true;
    } catch (const std::system_error&) {
        // No thread to be had: this one is done, empty, and the next start tries again.
        q.work.pop_back();
        std::lock_guard<std::mutex> done(job->mutex_);
        job->done_ = true;
    }
    return job;
}

}  // namespace rt
