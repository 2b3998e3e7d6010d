#pragma once
// Writes pictures as PNG files, cheaply enough to take one every few frames: rows go out
// unfiltered, and deflate's only matches are "the same as the pixel to the left" and "the same
// as the pixel above", found by comparing whole pixels; each block of rows gets Huffman codes
// of its own. Flat art with a few edges packs well that way, for a small part of the cost of a
// general match search.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

class PngWriter {
  public:
    /// Writes premultiplied ARGB pixels (0xAARRGGBB in native order) to `path`. With `opaque`,
    /// the alpha byte is ignored and no alpha is written; else the picture is written with
    /// straight alpha, or without when every pixel is opaque. False with a reason on failure;
    /// a regular file half written is removed.
    static bool write(const std::string& path, int width, int height, const uint32_t* pixels,
                      int pitchBytes, std::string& err, bool opaque);

    /// The PNG file's bytes in `out`. False when the picture cannot be a PNG.
    bool encode(int width, int height, const uint32_t* pixels, int pitchBytes, bool opaque,
                std::vector<unsigned char>& out);

  private:
    struct BitSink;
    /// One symbol of a block: a byte (below 256), or a match (its length and distance).
    using Token = uint32_t;

    template <int Channels>
    void encodeRows(int width, int height, const uint32_t* pixels, int pitchBytes,
                    std::vector<unsigned char>& out);
    /// The symbols of row_ (its bytes in `raw`), matched against itself and above_.
    template <int Channels>
    void tokenizeRow(int width, bool haveAbove, const unsigned char* raw);
    /// Writes the block's symbols, or its bytes as they stand when that is smaller.
    void emitBlock(BitSink& bits, bool last, int channels, size_t rawBytes);

    // Kept from picture to picture: once the first shot is written, a shot allocates nothing.
    std::vector<uint32_t> row_, above_;    ///< a row's pixels as written, and the row above
    std::vector<unsigned char> raw_;       ///< the block's rows as the data stream has them
    std::vector<Token> tokens_;            ///< the block's symbols
    std::vector<uint16_t> lengthSymbols_;  ///< the block header's code lengths, run-length coded
    uint32_t litFreq_[286] = {};           ///< counts of literal/length symbols in the block
    uint32_t distFreq_[30] = {};           ///< counts of distance symbols
    size_t rowBytes_ = 0;                  ///< a row in the data stream, its filter byte too
    int farCode_ = -1;                     ///< distance symbol of a row back (-1: too far)
};

}  // namespace rt
