#pragma once
// Decoding of the pictures web pages show (PNG, JPEG, the first frame of a GIF), with the
// work bounded as well as the size: the size the header states is checked before anything is
// allocated, a progressive JPEG is read for at most kMaxScans scans, and only a GIF's first
// frame is read. Decodes can run on a worker thread, so a slow picture never holds the frame
// loop.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Rasterizer.h"

namespace rt {

class PictureDecoder {
  public:
    /// Scans of a progressive JPEG read before the picture is refused: each scan walks every
    /// block of the picture again, and a file of a few bytes a scan can hold 100,000 of them.
    static constexpr int kMaxScans = 100;

    /// The picture the bytes hold, premultiplied ARGB, when they are a PNG, JPEG or GIF of
    /// at most maxPixels pixels that decodes; an empty image otherwise.
    static RasterImage decode(const std::string& bytes, long maxPixels);

    /// A decode on the worker thread, which reads one picture at a time in the order asked;
    /// a job dropped before its turn is never decoded.
    class Job {
      public:
        bool done() const;
        /// Waits up to ms milliseconds for the decode; true when it is done.
        bool wait(int ms) const;
        /// The picture (empty when the bytes did not decode); only once done.
        RasterImage take();

      private:
        friend class PictureDecoder;
        mutable std::mutex mutex_;
        mutable std::condition_variable cv_;
        bool done_ = false;
        RasterImage image_;
    };
    /// Queues bytes for the worker thread (started with the first picture).
    static std::shared_ptr<Job> start(std::string bytes, long maxPixels);
};

}  // namespace rt
