#include "platform/PngWriter.h"

#include <libdeflate.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

namespace rt {

namespace {

/// Raw data of about this many bytes makes one deflate block with codes of its own.
constexpr size_t kBlockBytes = 128 * 1024;
/// Deflate reaches back at most this far.
constexpr size_t kWindowBytes = 32 * 1024;
constexpr int kMinMatch = 3, kMaxMatch = 258;
constexpr int kMaxCodeBits = 15, kMaxCodeLengthBits = 7;
constexpr int kEndOfBlock = 256;
constexpr int kLitLenCodes = 286, kDistCodes = 30, kCodeLengthCodes = 19;

// Match tokens: bit 8 says "match", bit 9 "at the distance of a row", the length above.
constexpr uint32_t kMatch = 1u << 8, kFar = 1u << 9;
constexpr int kLengthShift = 10;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
/// The order in which a block header gives the code-length code's lengths.
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

struct LengthCode {
    uint16_t symbol;
    uint8_t extraBits;
    uint16_t extra;
};

/// Symbol and extra bits of every match length.
struct LengthTable {
    LengthCode code[kMaxMatch + 1] = {};
    LengthTable() {
        for (int len = kMinMatch; len <= kMaxMatch; ++len) {
            int c = 28;
            while (kLengthBase[c] > len) --c;
            code[len] = {static_cast<uint16_t>(257 + c), kLengthExtra[c],
                         static_cast<uint16_t>(len - kLengthBase[c])};
        }
    }
};
const LengthTable kLengths;

int distCode(size_t dist) {
    int c = 29;
    while (kDistBase[c] > dist) --c;
    return c;
}

/// Code lengths of a Huffman code for `freq` (at most kLitLenCodes symbols), none longer than
/// `maxBits`. Every symbol with a count gets a code; when fewer than two have one, a second
/// gets a code too, so that the code is complete (what every decoder accepts).
void codeLengths(const uint32_t* freq, int n, int maxBits, uint8_t* lengths) {
    std::fill(lengths, lengths + n, 0);
    // Count and symbol in one key: sorted, the order is the same on every machine.
    constexpr int kSymbolBits = 16;
    uint64_t key[kLitLenCodes];
    int m = 0;
    for (int s = 0; s < n; ++s)
        if (freq[s] > 0) key[m++] = (static_cast<uint64_t>(freq[s]) << kSymbolBits) | s;
    for (int s = 0; m < 2 && s < n; ++s)
        if (freq[s] == 0) key[m++] = (uint64_t{1} << kSymbolBits) | s;
    std::sort(key, key + m);
    // Huffman's tree by two queues: the leaves in order of count, and the inner nodes, which
    // are made in order of weight too.
    uint64_t weight[2 * kLitLenCodes];
    int parent[2 * kLitLenCodes], depth[2 * kLitLenCodes];
    for (int i = 0; i < m; ++i) weight[i] = key[i] >> kSymbolBits;
    int leaf = 0, inner = m;
    for (int next = m; next < 2 * m - 1; ++next) {
        int pick[2];
        for (int& p : pick)
            p = leaf < m && (inner >= next || weight[leaf] <= weight[inner]) ? leaf++ : inner++;
        weight[next] = weight[pick[0]] + weight[pick[1]];
        parent[pick[0]] = parent[pick[1]] = next;
    }
    depth[2 * m - 2] = 0;
    for (int v = 2 * m - 3; v >= 0; --v) depth[v] = depth[parent[v]] + 1;
    // How many codes of each length; codes deeper than allowed move up, and then codes move
    // one level down until the lengths fit again (each move frees one slot at maxBits).
    int count[2 * kLitLenCodes] = {};
    for (int i = 0; i < m; ++i) ++count[std::min(depth[i], maxBits)];
    uint64_t total = 0;
    for (int len = 1; len <= maxBits; ++len)
        total += static_cast<uint64_t>(count[len]) << (maxBits - len);
    while (total > (uint64_t{1} << maxBits)) {
        --count[maxBits];
        for (int len = maxBits - 1; len > 0; --len)
            if (count[len] > 0) {
                --count[len];
                count[len + 1] += 2;
                break;
            }
        --total;
    }
    // The shortest codes to the most frequent symbols.
    int k = m - 1;
    for (int len = 1; len <= maxBits; ++len)
        for (int i = 0; i < count[len]; ++i, --k)
            lengths[key[k] & ((1u << kSymbolBits) - 1)] = static_cast<uint8_t>(len);
}

/// Every byte with its bits in the other order.
struct ReversedBytes {
    uint8_t at[256] = {};
    constexpr ReversedBytes() {
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i)
                if (b & (1 << i)) at[b] = static_cast<uint8_t>(at[b] | (0x80 >> i));
    }
};
constexpr ReversedBytes kReversedByte;

/// Canonical codes for `lengths`, bit-reversed for a writer that fills bytes from the low end.
void canonicalCodes(const uint8_t* lengths, int n, uint16_t* codes) {
    int count[kMaxCodeBits + 1] = {};
    for (int s = 0; s < n; ++s) ++count[lengths[s]];
    count[0] = 0;
    int nextCode[kMaxCodeBits + 2] = {};
    for (int len = 1, code = 0; len <= kMaxCodeBits; ++len) {
        code = (code + count[len - 1]) << 1;
        nextCode[len] = code;
    }
    for (int s = 0; s < n; ++s) {
        const int len = lengths[s];
        if (len == 0) {
            codes[s] = 0;
            continue;
        }
        const uint32_t c = static_cast<uint32_t>(nextCode[len]++);
        const uint32_t reversed = (static_cast<uint32_t>(kReversedByte.at[c & 0xff]) << 8) |
                                  kReversedByte.at[(c >> 8) & 0xff];
        codes[s] = static_cast<uint16_t>(reversed >> (16 - len));
    }
}

/// The run-length form of code lengths: 16 repeats the last length 3 to 6 times, 17 and 18
/// give runs of 3 to 10 and 11 to 138 zeros.
/// Each entry is a symbol in the low byte, its extra bits' value in the high one.
void runLengths(const uint8_t* lengths, int n, std::vector<uint16_t>& out) {
    auto push = [&out](int symbol, int extra) {
        out.push_back(static_cast<uint16_t>(symbol | (extra << 8)));
    };
    for (int i = 0; i < n;) {
        const uint8_t len = lengths[i];
        int run = 1;
        while (i + run < n && lengths[i + run] == len) ++run;
        i += run;
        if (len == 0) {
            for (; run >= 11; run -= std::min(run, 138)) push(18, std::min(run, 138) - 11);
            if (run >= 3) {
                push(17, run - 3);
                run = 0;
            }
        } else {
            push(len, 0);
            --run;
            for (; run >= 3; run -= std::min(run, 6)) push(16, std::min(run, 6) - 3);
        }
        for (; run > 0; --run) push(len, 0);
    }
}

void putBe32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

/// Premultiplied to straight alpha, rounded; the bytes as the file has them (R, G, B, A from
/// the low end).
inline uint32_t straight(uint32_t p) {
    uint32_t a = p >> 24;
    uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    if (a > 0 && a < 255) {
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
    }
    return r | (g << 8) | (b << 16) | (a << 24);
}

/// A row's pixels as the file has them, as words (R, G, B, A from the low end) for comparing,
/// and as the data stream's bytes.
template <int Channels>
void convertRow(const uint32_t* src, int width, uint32_t* words, unsigned char* bytes) {
    int x = 0;
    if constexpr (Channels == 3 && std::endian::native == std::endian::little) {
        // Four pixels make three whole words of bytes.
        for (; x + 4 <= width; x += 4, bytes += 12) {
            const uint32_t v0 = __builtin_bswap32(src[x]) >> 8;
            const uint32_t v1 = __builtin_bswap32(src[x + 1]) >> 8;
            const uint32_t v2 = __builtin_bswap32(src[x + 2]) >> 8;
            const uint32_t v3 = __builtin_bswap32(src[x + 3]) >> 8;
            words[x] = v0;
            words[x + 1] = v1;
            words[x + 2] = v2;
            words[x + 3] = v3;
            // Word by word: one copy of the three through memory stalls on the stores.
            const uint32_t w0 = v0 | v1 << 24, w1 = v1 >> 8 | v2 << 16, w2 = v2 >> 16 | v3 << 8;
            std::memcpy(bytes, &w0, 4);
            std::memcpy(bytes + 4, &w1, 4);
            std::memcpy(bytes + 8, &w2, 4);
        }
    }
    for (; x < width; ++x, bytes += Channels) {
        const uint32_t v = Channels == 3 ? __builtin_bswap32(src[x]) >> 8 : straight(src[x]);
        words[x] = v;
        for (int c = 0; c < Channels; ++c) bytes[c] = static_cast<unsigned char>(v >> (8 * c));
    }
}

}  // namespace

/// Bits into a byte buffer, the first in the low end of each byte, with room made ahead.
struct PngWriter::BitSink {
    std::vector<unsigned char>& out;
    size_t pos;
    uint64_t acc = 0;
    int count = 0;
    /// Room for `bytes` more (and the whole words the writer stores at once).
    void room(size_t bytes) {
        if (out.size() < pos + bytes + 8) out.resize(pos + bytes + 8);
    }
    void put(uint32_t v, int len) {
        acc |= static_cast<uint64_t>(v) << count;
        count += len;
        if (count >= 32) {
            unsigned char* p = out.data() + pos;
            p[0] = static_cast<unsigned char>(acc);
            p[1] = static_cast<unsigned char>(acc >> 8);
            p[2] = static_cast<unsigned char>(acc >> 16);
            p[3] = static_cast<unsigned char>(acc >> 24);
            pos += 4;
            acc >>= 32;
            count -= 32;
        }
    }
    /// Pads to a whole byte and hands over every bit held.
    void align() {
        for (; count > 0; count -= 8, acc >>= 8) out[pos++] = static_cast<unsigned char>(acc);
        count = 0;
        acc = 0;
    }
};

template <int Channels>
void PngWriter::tokenizeRow(int width, bool haveAbove, const unsigned char* raw) {
    // Runs longer than a match can be are sent as several matches.
    constexpr int kMaxPixels = kMaxMatch / Channels;
    const uint32_t* cur = row_.data();
    const uint32_t* up = above_.data();
    const uint32_t nearCode = distCode(Channels);
    tokens_.push_back(0);  // the row's filter: none
    ++litFreq_[0];
    auto sendMatch = [&](int n, bool far) {
        for (; n > 0; n -= std::min(n, kMaxPixels)) {
            const int len = std::min(n, kMaxPixels) * Channels;
            tokens_.push_back(kMatch | (far ? kFar : 0) |
                              (static_cast<uint32_t>(len) << kLengthShift));
            ++litFreq_[kLengths.code[len].symbol];
            ++distFreq_[far ? farCode_ : nearCode];
        }
    };
    // A row like the one above (the most common in flat art) is found at once.
    if (haveAbove && std::memcmp(cur, up, static_cast<size_t>(width) * sizeof *cur) == 0) {
        sendMatch(width, true);
        return;
    }
    for (int x = 0; x < width;) {
        const uint32_t k = cur[x];
        int left = 0, same = 0;
        if (x > 0 && cur[x - 1] == k) {
            left = 1;
            while (x + left < width && cur[x + left] == k) ++left;
        }
        if (haveAbove && up[x] == k) {
            same = 1;
            while (x + same < width && cur[x + same] == up[x + same]) ++same;
        }
        int n = std::max(left, same);
        if (n == 0) {
            for (int c = 0; c < Channels; ++c) {
                const unsigned char b = raw[static_cast<size_t>(x) * Channels + c];
                tokens_.push_back(b);
                ++litFreq_[b];
            }
            ++x;
            continue;
        }
        sendMatch(n, same > left);
        x += n;
    }
}

void PngWriter::emitBlock(BitSink& bits, bool last, int channels, size_t rawBytes) {
    litFreq_[kEndOfBlock] = 1;
    uint8_t litLen[kLitLenCodes], distLen[kDistCodes], clLen[kCodeLengthCodes];
    codeLengths(litFreq_, kLitLenCodes, kMaxCodeBits, litLen);
    codeLengths(distFreq_, kDistCodes, kMaxCodeBits, distLen);
    int hlit = kLitLenCodes, hdist = kDistCodes;
    while (hlit > 257 && litLen[hlit - 1] == 0) --hlit;
    while (hdist > 1 && distLen[hdist - 1] == 0) --hdist;
    std::vector<uint16_t>& cl = lengthSymbols_;
    cl.clear();
    runLengths(litLen, hlit, cl);
    runLengths(distLen, hdist, cl);
    uint32_t clFreq[kCodeLengthCodes] = {};
    for (const uint16_t s : cl) ++clFreq[s & 0xff];
    codeLengths(clFreq, kCodeLengthCodes, kMaxCodeLengthBits, clLen);
    int hclen = kCodeLengthCodes;
    while (hclen > 4 && clLen[kCodeLengthOrder[hclen - 1]] == 0) --hclen;
    auto clExtraBits = [](int symbol) {
        return symbol == 16 ? 2 : symbol == 17 ? 3 : symbol == 18 ? 7 : 0;
    };

    // The block's size both ways, in bits.
    uint64_t coded = 3 + 5 + 5 + 4 + 3 * static_cast<uint64_t>(hclen);
    for (const uint16_t s : cl) coded += clLen[s & 0xff] + clExtraBits(s & 0xff);
    for (int s = 0; s < kLitLenCodes; ++s)
        coded += static_cast<uint64_t>(litFreq_[s]) *
                 (litLen[s] + (s > kEndOfBlock ? kLengthExtra[s - 257] : 0));
    for (int d = 0; d < kDistCodes; ++d)
        coded += static_cast<uint64_t>(distFreq_[d]) * (distLen[d] + kDistExtra[d]);
    constexpr size_t kStoredMax = 65535;
    const size_t pieces = (rawBytes + kStoredMax - 1) / kStoredMax;
    const uint64_t stored = pieces * (3 + 7 + 32) + 8 * static_cast<uint64_t>(rawBytes);
    bits.room(static_cast<size_t>(std::min(coded, stored) / 8) + 16);

    if (stored < coded) {
        // Noise: the rows as they stand.
        for (size_t at = 0; at < rawBytes; at += kStoredMax) {
            const size_t len = std::min(kStoredMax, rawBytes - at);
            bits.put(last && at + len == rawBytes ? 1 : 0, 1);
            bits.put(0, 2);
            bits.align();
            bits.put(static_cast<uint32_t>(len) | (static_cast<uint32_t>(~len & 0xffff) << 16), 32);
            std::memcpy(bits.out.data() + bits.pos, raw_.data() + at, len);
            bits.pos += len;
        }
        return;
    }
    uint16_t litCode[kLitLenCodes], distCodes[kDistCodes], clCode[kCodeLengthCodes];
    canonicalCodes(litLen, kLitLenCodes, litCode);
    canonicalCodes(distLen, kDistCodes, distCodes);
    canonicalCodes(clLen, kCodeLengthCodes, clCode);
    constexpr uint32_t kDynamic = 2;
    bits.put(last ? 1 : 0, 1);
    bits.put(kDynamic, 2);
    bits.put(static_cast<uint32_t>(hlit - 257), 5);
    bits.put(static_cast<uint32_t>(hdist - 1), 5);
    bits.put(static_cast<uint32_t>(hclen - 4), 4);
    for (int i = 0; i < hclen; ++i) bits.put(clLen[kCodeLengthOrder[i]], 3);
    for (const uint16_t s : cl) {
        const int symbol = s & 0xff;
        bits.put(clCode[symbol] | (static_cast<uint32_t>(s >> 8) << clLen[symbol]),
                 clLen[symbol] + clExtraBits(symbol));
    }
    const int nearCode = distCode(static_cast<size_t>(channels));
    const uint32_t farExtra =
        farCode_ >= 0 ? static_cast<uint32_t>(rowBytes_ - kDistBase[farCode_]) : 0;
    for (const Token t : tokens_) {
        if (t < kMatch) {
            bits.put(litCode[t], litLen[t]);
            continue;
        }
        const LengthCode& lc = kLengths.code[t >> kLengthShift];
        bits.put(litCode[lc.symbol] | (static_cast<uint32_t>(lc.extra) << litLen[lc.symbol]),
                 litLen[lc.symbol] + lc.extraBits);
        const int d = (t & kFar) ? farCode_ : nearCode;
        const uint32_t extra = (t & kFar) ? farExtra : 0;
        bits.put(distCodes[d] | (extra << distLen[d]), distLen[d] + kDistExtra[d]);
    }
    bits.put(litCode[kEndOfBlock], litLen[kEndOfBlock]);
}

template <int Channels>
void PngWriter::encodeRows(int width, int height, const uint32_t* pixels, int pitchBytes,
                           std::vector<unsigned char>& out) {
    rowBytes_ = 1 + static_cast<size_t>(width) * Channels;
    // A row further back than deflate reaches is never matched.
    farCode_ = rowBytes_ <= kWindowBytes ? distCode(rowBytes_) : -1;
    const int rowsPerBlock = static_cast<int>(std::max<size_t>(1, kBlockBytes / rowBytes_));
    row_.resize(static_cast<size_t>(width));
    above_.resize(static_cast<size_t>(width));
    raw_.resize(static_cast<size_t>(rowsPerBlock) * rowBytes_);
    tokens_.reserve(static_cast<size_t>(rowsPerBlock) * rowBytes_);

    // zlib header for a 32 KB window and the fastest level (its check bits make 0x7801 % 31 == 0).
    out.push_back(0x78);
    out.push_back(0x01);
    BitSink bits{out, out.size()};
    uint32_t adler = libdeflate_adler32(1, nullptr, 0);
    for (int y0 = 0; y0 < height; y0 += rowsPerBlock) {
        const int y1 = std::min(height, y0 + rowsPerBlock);
        std::fill(std::begin(litFreq_), std::end(litFreq_), 0u);
        std::fill(std::begin(distFreq_), std::end(distFreq_), 0u);
        tokens_.clear();
        unsigned char* o = raw_.data();
        for (int y = y0; y < y1; ++y) {
            const auto* src =
                reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(pixels) +
                                                  static_cast<size_t>(y) * pitchBytes);
            uint32_t* cur = row_.data();
            *o++ = 0;
            unsigned char* rowStart = o;
            convertRow<Channels>(src, width, cur, o);
            o += static_cast<size_t>(width) * Channels;
            tokenizeRow<Channels>(width, y > 0 && farCode_ >= 0, rowStart);
            row_.swap(above_);
        }
        const size_t rawBytes = static_cast<size_t>(o - raw_.data());
        adler = libdeflate_adler32(adler, raw_.data(), rawBytes);
        emitBlock(bits, y1 == height, Channels, rawBytes);
    }
    bits.align();
    out.resize(bits.pos);
    unsigned char check[4];
    putBe32(check, adler);
    out.insert(out.end(), check, check + 4);
}

bool PngWriter::encode(int width, int height, const uint32_t* pixels, int pitchBytes, bool opaque,
                       std::vector<unsigned char>& out) {
    // Sides a PNG header holds, and rows whose size a count of bytes holds.
    constexpr int kMaxWidth = 1 << 28;
    if (width <= 0 || height <= 0 || width > kMaxWidth || !pixels) return false;
    out.clear();
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), signature, signature + 8);
    // A chunk: its length, then type and data, then the CRC of type and data.
    auto chunkStart = [&](const char* type) {
        const size_t at = out.size();
        out.resize(at + 4);
        out.insert(out.end(), type, type + 4);
        return at;
    };
    auto chunkEnd = [&](size_t at) {
        const size_t length = out.size() - at - 8;
        if (length > 0x7fffffffu) return false;
        putBe32(out.data() + at, static_cast<uint32_t>(length));
        const uint32_t crc = libdeflate_crc32(0, out.data() + at + 4, length + 4);
        out.resize(out.size() + 4);
        putBe32(out.data() + out.size() - 4, crc);
        return true;
    };
    size_t at = chunkStart("IHDR");
    out.resize(out.size() + 8);
    putBe32(out.data() + at + 8, static_cast<uint32_t>(width));
    putBe32(out.data() + at + 12, static_cast<uint32_t>(height));
    constexpr unsigned char kBitDepth = 8, kColorRgb = 2, kColorRgba = 6;
    // Bit depth, colour type, then deflate, adaptive filtering and no interlace (all 0).
    out.insert(out.end(), {kBitDepth, opaque ? kColorRgb : kColorRgba, 0, 0, 0});
    chunkEnd(at);
    at = chunkStart("IDAT");
    if (opaque)
        encodeRows<3>(width, height, pixels, pitchBytes, out);
    else
        encodeRows<4>(width, height, pixels, pitchBytes, out);
    if (!chunkEnd(at)) return false;
    chunkEnd(chunkStart("IEND"));
    return true;
}

bool PngWriter::write(const std::string& path, int width, int height, const uint32_t* pixels,
                      int pitchBytes, std::string& err, bool knownOpaque) {
    if (width <= 0 || height <= 0 || !pixels) {
        err = "nothing rendered yet";
        return false;
    }
    // Opaque pictures (every frame of the game) are written without alpha.
    const bool opaque = knownOpaque || [&] {
        for (int y = 0; y < height; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(pixels) +
                                                  static_cast<size_t>(y) * pitchBytes);
            for (int x = 0; x < width; ++x)
                if ((row[x] >> 24) != 0xff) return false;
        }
        return true;
    }();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        err = path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = false;
    {
        // One writer and its buffers for the whole run: with them kept, a shot maps no new
        // memory (which costs page faults, more than the packing itself).
        static std::mutex lock;
        static PngWriter writer;
        static std::vector<unsigned char> bytes;
        std::lock_guard<std::mutex> hold(lock);
        try {
            ok = writer.encode(width, height, pixels, pitchBytes, opaque, bytes);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        if (ok) ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        err = path + ": cannot write the PNG";
        // A half-written picture goes; a device or anything else named as the target stays
        // (removing /dev/full as root would replace the device with a plain file next time).
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace rt
