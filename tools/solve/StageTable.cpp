#include "StageTable.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

/// The level of a stage: six stages a level.
int levelOf(int stage) { return (stage - 1) / 6 + 1; }

const char* const kLevelNames[] = {"",       "LEVEL1", "LEVEL2", "LEVEL3",     "LEVEL4",
                                   "LEVEL5", "LEVEL6", "HARD",   "SUPER HARD", "EXTREME"};

}  // namespace

std::string StageTable::leastText(const StageReport& r, const std::map<int, StoredProof>& proofs) {
    auto p = proofs.find(r.stage);
    const bool fresh = p != proofs.end() && p->second.digest == r.sheetDigest;
    std::ostringstream search;  // what the stored search says, as it stands
    if (p != proofs.end()) {
        const StoredProof& q = p->second;
        if (q.leastTaps >= 0)
            search << q.leastTaps;
        else
            search << "none ≤" << q.maxTaps;
        search << " in " << q.boundSeconds << " s";
        if (!fresh) search << " (stale)";
    }
    if (fresh && p->second.leastTaps >= 0) return search.str();
    // Lower bounds: the wall cut, and a search that found none up to its most taps.
    const int byWalls = r.cutDone && r.cut.reachable ? r.cut.bound : 0;
    const int bySearch = fresh ? p->second.maxTaps + 1 : 0;
    const int lower = std::max(byWalls, bySearch);
    const int recorded = static_cast<int>(r.taps.size());
    std::ostringstream s;
    if (r.recorded.cleared() && lower == recorded && recorded > 0) {
        s << recorded << " (" << (byWalls == lower ? std::string("walls") : search.str()) << ")";
        return s.str();
    }
    if (lower == 0) return p == proofs.end() ? "not proven" : search.str();
    s << "≥" << lower;
    if (p != proofs.end())
        s << " (" << (byWalls >= bySearch ? "walls; " : "") << search.str() << ")";
    else
        s << " (walls)";
    return s.str();
}

StageTable::StageTable(std::string root) : root_(std::move(root)) {}

std::string StageTable::sheetText(int stage) const {
    return readFile(root_ + "/assets/texts/gim" + std::to_string(stage) + ".txt");
}

std::vector<Tap> StageTable::parseTaps(const std::string& text) {
    std::vector<Tap> taps;
    std::istringstream rest(text);
    std::string item;
    while (rest >> item) {
        Tap t{};
        char c1 = 0, c2 = 0;
        std::istringstream is(item);
        if (!(is >> t.tick >> c1 >> t.x >> c2 >> t.y) || c1 != ':' || c2 != ':' || is.peek() != EOF)
            throw std::runtime_error("a tap is TICK:X:Y, not '" + item + "'");
        taps.push_back(t);
    }
    return taps;
}

std::map<int, std::vector<Tap>> StageTable::solutions() const {
    std::map<int, std::vector<Tap>> out;
    std::istringstream in(readFile(root_ + "/tests/fixtures/solutions.txt"));
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        auto colon = line.find(':');
        if (line.empty() || line[0] == '#') continue;
        if (colon == std::string::npos)
            throw std::runtime_error("solutions.txt line " + std::to_string(n) + ": no 'N:'");
        try {
            out[std::stoi(line.substr(0, colon))] = parseTaps(line.substr(colon + 1));
        } catch (const std::exception& e) {
            throw std::runtime_error("solutions.txt line " + std::to_string(n) + ": " + e.what());
        }
    }
    return out;
}

std::vector<int> StageTable::targets() const {
    std::vector<int> t(1, 0);
    std::istringstream in(readFile(targetsPath()));
    std::string line;
    while (std::getline(in, line, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            t.push_back(std::stoi(line));
        } catch (...) {
            t.push_back(0);
        }
    }
    return t;
}

void StageTable::writeTargets(const std::vector<int>& t) const {
    std::ofstream out(targetsPath());
    for (std::size_t i = 1; i < t.size(); ++i) out << t[i] << "\n";
    if (!out) throw std::runtime_error("cannot write " + targetsPath());
}

std::map<int, StoredProof> StageTable::proofs() const {
    std::map<int, StoredProof> out;
    std::ifstream in(proofsPath());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream is(line);
        int n = 0;
        StoredProof p;
        if (is >> n >> p.digest >> p.leastTaps >> p.boundSeconds >> p.grid >> p.maxTaps) out[n] = p;
    }
    return out;
}

void StageTable::writeProofs(const std::map<int, StoredProof>& p) const {
    std::ofstream out(proofsPath());
    out << "# Least-taps proofs of kelvara-solve, one line a stage:\n"
           "# stage, digest of the sheet proven, least taps (-1: none up to the most tried),\n"
           "# bound (seconds of play a solution clears within), tap grid (ticks), most taps "
           "tried.\n";
    for (const auto& [n, q] : p)
        out << n << " " << q.digest << " " << q.leastTaps << " " << q.boundSeconds << " " << q.grid
            << " " << q.maxTaps << "\n";
    if (!out) throw std::runtime_error("cannot write " + proofsPath());
}

std::string StageTable::markdown(const std::vector<StageReport>& reports,
                                 const std::map<int, StoredProof>& proofs) const {
    std::ostringstream s;
    s << "# Stage table\n\n"
         "Written by `kelvara-solve table --write` from the stage sheets "
         "(`assets/texts/gim*.txt`),\n"
         "the recorded solutions (`tests/fixtures/solutions.txt`) and the stored least-taps "
         "proofs\n"
         "(`docs/stage-proofs.txt`); the test suite checks that it is current. Do not edit by "
         "hand.\n\n"
         "- **walls**: the wall cut, `kelvara-solve cut N`: no run that clears can make fewer\n"
         "  taps, because fewer quarter turns open no way through the board's full walls from "
         "the\n"
         "  walker to the goal (\"none\": no turns at all do). It is worked out from the "
         "sheet\n"
         "  whenever the table is written.\n"
         "- **least taps**: \"3 in 15 s\": the search of `kelvara-solve` found no tap sequence "
         "with\n"
         "  fewer taps (any panel, every 3 ticks) that clears within the bound (seconds of "
         "play),\n"
         "  and one with that many. \"4 (walls)\" or \"4 (none ≤3 in 40 s)\": the recorded "
         "solution's\n"
         "  taps, proven least because the wall cut, or the search finding none with fewer, "
         "reaches\n"
         "  them. \"≥2\": the best lower bound of the two, short of the recorded taps. "
         "\"stale\": the\n"
         "  sheet changed since its search, which then counts for nothing: run `kelvara-solve "
         "table\n"
         "  --prove N --write`.\n"
         "- **recorded taps**: tick of each tap of the recorded solution, with its window in\n"
         "  ticks before and after (the tap alone moved, the others held, it still clears;\n"
         "  \"+\" marks a window that reaches the 3 s looked at, \"r\" one that ends because an\n"
         "  earlier press would be refused: before play, or in the turn of the tap before).\n"
         "- **±6**: the whole solution moved 6 ticks earlier / later still clears.\n"
         "- **clear**: game clock at the clear of the recorded solution; **target**: rank-bar\n"
         "  target = ceil(clear + 1 s per tap + 0.2 s per panel); \"the game has\" shows a target "
         "in\n"
         "  `assets/texts/jouken_stage_time.txt` that differs (`kelvara-solve table "
         "--write-targets`).\n"
         "- **used**: panels holding a wall, a gimmick or the walker's path.\n\n"
         "| stage | level | board | gimmicks | walls | least taps | recorded taps (window −/+) "
         "| ±6 | no tap | clear | target | used |\n"
         "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const StageReport& r : reports) {
        s << "| " << r.stage << " | " << kLevelNames[levelOf(r.stage)] << " | " << r.cols << "×"
          << r.rows << (r.red ? " red" : "") << " | ";
        if (r.gimmicks.empty()) s << "walls";
        for (std::size_t i = 0; i < r.gimmicks.size(); ++i) s << (i ? ", " : "") << r.gimmicks[i];
        s << " | ";
        s << (!r.cutDone        ? "–"
              : r.cut.reachable ? std::to_string(r.cut.bound)
                                : "none")
          << " | " << leastText(r, proofs) << " | ";
        s << r.taps.size() << ":";
        for (std::size_t i = 0; i < r.taps.size(); ++i) {
            const TapWindow& w = r.windows[i];
            s << " " << r.taps[i].tick << " (" << r.taps[i].tick - w.earliest
              << (w.earliestAtReach ? "+" : "") << (w.earliestRefused ? "r" : "") << "/"
              << w.latest - r.taps[i].tick << (w.latestAtReach ? "+" : "") << ")";
        }
        s << " | " << (r.earlier.cleared() ? "yes" : "no") << "/"
          << (r.later.cleared() ? "yes" : "no") << " | " << (r.noTaps.cleared() ? "CLEARS" : "no")
          << " | ";
        if (r.recorded.cleared()) {
            char b[32];
            std::snprintf(b, sizeof b, "%.2f s", r.recorded.clock);
            s << b << " | " << r.targetSeconds << " s";
            const auto t = targets();
            const int now = r.stage < static_cast<int>(t.size()) ? t[r.stage] : 0;
            if (now != r.targetSeconds) s << " (the game has " << now << " s)";
        } else {
            s << "NOT CLEARED | –";
        }
        s << " | " << r.filledPanels << "/" << r.rows * r.cols << " |\n";
    }
    return s.str();
}

std::string StageTable::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
