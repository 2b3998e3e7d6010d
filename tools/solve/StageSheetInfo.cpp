/*
 * Reads a sheet's text into a grid of strings and works out the board's size, its filled panels
 * and the kinds of gimmick on it. With R rows of panels, the first R lines hold walls, the next 4
 * * R hold cells, and what follows is kept but not searched for kinds. Each panel takes four
 * values across. The table in kinds() drives both the list of present kinds and without(), which
 * writes the sheet back with one kind zeroed.
 */
#include "StageSheetInfo.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int kCodeHalfEnd = 4, kCodeHalfStart = 5;  ///< half wall codes in a wall line
constexpr int kWarpColour1 = 26, kWarpColour2 = 27, kWarpColour3 = 28;  ///< warp base codes
constexpr int kStartFacingLeft = 98, kStartFacingRight = 99;            ///< the walker's start cell

// Leading digits are enough, so "12x" gives 12; text without a number, or a number too large for
// an int, gives 0.
int valueOf(const std::string& s) {
    try {
        std::size_t used = 0;
        int v = std::stoi(s, &used);
        return used ? v : 0;
    } catch (...) {
        return 0;
    }
}

/// Base code 16..30 of a cell gimmick code (16 codes per quarter turn, up to five steps),
/// 0 for others (the player's start codes 98 and 99 among them).
int baseOf(int code) {
    // The upper limit is 94, which keeps 98 and 99 out. Inside it, steps of 16 strip the start
    // turn: 55 becomes 39, then 23.
    if (code < 16 || code > 30 + 4 * 16) return 0;
    while (code > 30) code -= 16;
    return code;
}

}  // namespace

// Built once and kept, so pointers into it stay valid. The empty list of the half walls is what
// isKind() recognises them by, and without() finds a kind by its exact name.
const std::vector<StageSheetInfo::Kind>& StageSheetInfo::kinds() {
    static const std::vector<Kind> k = {
        {"half walls", {}},        {"stairs", {16}},        {"enemies", {18, 19}},
        {"spike strips", {20}},    {"side spikes", {21}},   {"jump pads", {23}},
        {"sticky pads", {22}},     {"warps", {26, 27, 28}}, {"countdown stairs", {24}},
        {"poison drippers", {25}}, {"poles", {29}},         {"all-spin button", {30}},
    };
    return k;
}

StageSheetInfo::StageSheetInfo(const std::string& text) {
    std::string line;
    auto flush = [&] {
        std::vector<std::string> vals;
        std::stringstream ss(line);
        std::string v;
        while (std::getline(ss, v, ',')) vals.push_back(v);
        lines_.push_back(vals);
        line.clear();
    };
    for (char ch : text) {
        if (ch == '\r' || ch == '\n') {
            // Empty lines are dropped, so a CR LF pair counts as one break.
            if (!line.empty()) flush();
        } else {
            line += ch;
        }
    }
    if (!line.empty()) flush();
    // Nine lines are the least for one row of panels: 1 of walls, 4 of cells and 4 more.
    if (lines_.size() < 9 || lines_[0].empty())
        throw std::runtime_error("the sheet has no board shape (" + std::to_string(lines_.size()) +
                                 " lines)");
    // Rounded up, so a first line cut short still counts its last panel: 18 values give 21 / 4 = 5
    // columns. For the rows, 24 lines give (24 - 4) / 5 = 4.
    cols = static_cast<int>((lines_[0].size() + 3) / 4);
    rows = static_cast<int>((lines_.size() - 4) / 5);
    red = cols * rows >= 30;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            bool full = false;
            for (int k = 0; k < 4; ++k) {
                const auto& wl = lines_[r];
                std::size_t i = 4 * c + k;
                // Lines may be shorter than the board; the missing values count as empty.
                if (i < wl.size() && valueOf(wl[i]) != 0) full = true;
                for (int cy = 0; cy < 4; ++cy) {
                    const auto& cl = lines_[rows + 4 * r + cy];
                    if (i < cl.size() && valueOf(cl[i]) != 0) full = true;
                }
            }
            if (full) filledPanels |= uint64_t{1} << (r * cols + c);
        }
    for (const Kind& k : kinds()) {
        bool found = false;
        for (int l = 0; l < 5 * rows && !found; ++l)
            for (const auto& v : lines_[l])
                if (isKind(k, l, valueOf(v))) found = true;
        if (found) present.push_back(k.name);
    }
}

// The line decides how a number is read: 4 and 5 are half walls only among the wall lines, and
// gimmick codes count only below them.
bool StageSheetInfo::isKind(const Kind& k, int line, int value) const {
    if (k.bases.empty()) return line < rows && (value == kCodeHalfEnd || value == kCodeHalfStart);
    if (line < rows) return false;
    const int b = baseOf(value);
    for (int x : k.bases)
        if (x == b) return true;
    return false;
}

// An unknown name drops nothing and gives the whole sheet back. Emptied values become "0" instead
// of vanishing, so the columns stay aligned, and lines beyond the board are copied as they are.
std::string StageSheetInfo::without(const std::string& kindName) const {
    const Kind* kind = nullptr;
    for (const Kind& k : kinds())
        if (k.name == kindName) kind = &k;
    std::string out;
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        for (std::size_t i = 0; i < lines_[l].size(); ++i) {
            if (i) out += ',';
            const bool drop = kind && static_cast<int>(l) < 5 * rows &&
                              isKind(*kind, static_cast<int>(l), valueOf(lines_[l][i]));
            out += drop ? "0" : lines_[l][i];
        }
        out += '\r';
    }
    return out;
}

std::vector<int> StageSheetInfo::cellKinds(int row, int col, bool mirrored) const {
    std::vector<int> out;
    for (int cy = 0; cy < 4; ++cy) {
        const auto& cl = lines_[rows + 4 * (row - 1) + cy];
        for (int k = 0; k < 4; ++k) {
            // Mirroring turns the cells round within this panel only, so column 2 starts at index
            // 7 instead of 4; picking the opposite panel is left to the caller.
            const std::size_t i = 4 * (col - 1) + (mirrored ? 3 - k : k);
            const int v = i < cl.size() ? valueOf(cl[i]) : 0;
            int kind = baseOf(v);
            if (!kind) kind = v;
            // A warp's pair colour only pairs it; mirrored, the walker starts facing the other way.
            if (kind == kWarpColour2 || kind == kWarpColour3) kind = kWarpColour1;
            if (mirrored && (kind == kStartFacingRight || kind == kStartFacingLeft))
                kind = kStartFacingRight + kStartFacingLeft - kind;
            out.push_back(kind);
        }
    }
    return out;
}

// Hashes the parsed numbers, so "05" and "5" agree and an empty value equals 0. The separators
// keep "1,23" apart from "12,3".
std::string StageSheetInfo::digest() const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the values
    for (const auto& l : lines_) {
        for (const auto& v : l) {
            for (char ch : std::to_string(valueOf(v)))
                h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
            h = (h ^ ',') * 1099511628211ull;
        }
        h = (h ^ '\n') * 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    // Keeps the first 8 of 16 hex digits, the upper half of the hash.
    return std::string(buf, 8);
}
