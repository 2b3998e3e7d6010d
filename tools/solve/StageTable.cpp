#include "StageTable.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ReplayPool.h"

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

namespace {

const char* const kVerdictWords[] = {"changed", "unchanged", "undecided"};

std::string spaced(std::string s, char from, char to) {
    for (char& c : s)
        if (c == from) c = to;
    return s;
}

}  // namespace

std::map<int, StoredNeeds> StageTable::storedNeeds() const {
    std::map<int, StoredNeeds> out;
    std::ifstream in(needsPath());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream is(line);
        int n = 0;
        StoredNeeds s;
        if (!(is >> n >> s.digest >> s.least)) continue;
        std::string item;
        while (is >> item) {
            // kind=verdict:how, with the spaces of kind and how written as underscores
            const auto eq = item.find('='), colon = item.find(':');
            if (eq == std::string::npos || colon == std::string::npos || colon < eq) continue;
            StageMeasures::Need need;
            need.kind = spaced(item.substr(0, eq), '_', ' ');
            const std::string word = item.substr(eq + 1, colon - eq - 1);
            for (int v = 0; v < 3; ++v)
                if (word == kVerdictWords[v])
                    need.verdict = static_cast<StageMeasures::Need::Verdict>(v);
            need.how = spaced(item.substr(colon + 1), '_', ' ');
            s.needs.push_back(need);
        }
        out[n] = s;
    }
    return out;
}

void StageTable::writeNeeds(const std::map<int, StoredNeeds>& n) const {
    std::ofstream out(needsPath());
    out << "# Gimmick measures of kelvara-solve searched (the wall cut decides the others), one "
           "line a stage:\n"
           "# stage, digest of the sheet, least taps measured against, then kind=verdict:how for "
           "each\n"
           "# kind emptied (spaces written as underscores).\n";
    for (const auto& [stage, s] : n) {
        out << stage << " " << s.digest << " " << s.least;
        for (const auto& need : s.needs)
            out << " " << spaced(need.kind, ' ', '_') << "=" << kVerdictWords[need.verdict] << ":"
                << spaced(need.how, ' ', '_');
        out << "\n";
    }
    if (!out) throw std::runtime_error("cannot write " + needsPath());
}

std::vector<StageMeasures::Stage> StageTable::measures(const StageRun::Options& base,
                                                       int threads) const {
    auto sols = solutions();
    const auto stored = storedNeeds();
    std::vector<StageMeasures::Stage> out;
    std::vector<StageMeasures::Shape> shapes;
    for (int n = 1; n <= 54; ++n) {
        StageRun::Options s = base;
        s.stage = n;
        s.sheetText.clear();
        const std::string text = sheetText(n);
        const std::vector<Tap>& taps = sols[n];
        StageMeasures::Stage m;
        m.stage = n;
        const ReplayResult rec = ReplayPool::run(s, {taps}, 3000, 1)[0];
        if (rec.cleared()) {
            const long laterClear = CheckOptions{}.laterClear;
            m.order = StageMeasures::order(s, taps, rec.tick + laterClear, threads);
        } else {
            m.order.applies = true;  // an uncleared solution meets nothing
        }
        const int least = static_cast<int>(taps.size());
        m.needs = StageMeasures::needs(s, text, taps, least, SearchOptions{}, true);
        auto it = stored.find(n);
        const bool fresh = it != stored.end() &&
                           it->second.digest == StageSheetInfo(text).digest() &&
                           it->second.least == least;
        for (auto& need : m.needs) {
            if (need.verdict != StageMeasures::Need::UNDECIDED) continue;
            if (!fresh) {
                need.how = "not searched: kelvara-solve table --needs " + std::to_string(n);
                continue;
            }
            for (const auto& st : it->second.needs)
                if (st.kind == need.kind) need = st;
        }
        shapes.push_back(StageMeasures::shape(s, text, taps, "stage " + std::to_string(n)));
        m.smallest = StageMeasures::smallestGimmick(s);
        out.push_back(m);
    }
    for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t j = 0; j < shapes.size(); ++j) {
            if (i == j) continue;
            const std::string why = StageMeasures::copyOf(shapes[i], shapes[j]);
            if (!why.empty()) out[i].copies.push_back(shapes[j].name + ": " + why);
        }
    return out;
}

std::string StageTable::markdown(const std::vector<StageReport>& reports,
                                 const std::map<int, StoredProof>& proofs,
                                 const std::vector<StageMeasures::Stage>& measures) const {
    std::ostringstream s;
    s << "# Stage table\n\n"
         "Written by `kelvara-solve table --write` from the stage sheets "
         "(`assets/texts/gim*.txt`),\n"
         "the recorded solutions (`tests/fixtures/solutions.txt`) and the stored least-taps "
         "proofs\n"
         "(`docs/stage-proofs.txt`); the test suite checks that it is current. Do not edit by "
         "hand.\n\n"
         "- **walls**: the wall cut (`kelvara-solve cut N`): no run with fewer taps clears, "
         "because\n"
         "  fewer quarter turns open no way through the board's full walls from the walker to "
         "the\n"
         "  goal (\"none\": no turns at all do). Worked out from the board whenever the table "
         "is\n"
         "  written; `tools/README.md` states its model.\n"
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
         "- **used**: panels holding a wall, a gimmick or the walker's path.\n"
         "- **order** (three taps or more): of the distinct orders of the recorded panels at the\n"
         "  recorded ticks, how many clear; at most a third may (\"MANY\" when more do).\n"
         "- **needs**: every gimmick kind listed, its cells emptied, changes the least taps or\n"
         "  leaves no solution (\"yes\"); \"NOT\" names the kinds that change nothing,\n"
         "  \"undecided\" those whose search is not stored for this sheet (`kelvara-solve table\n"
         "  --needs N --write`).\n"
         "- **copies**: stages sharing this one's board (rows holding nothing left out, or\n"
         "  mirrored) or its solution's panel sequence (`kelvara-solve copies`).\n"
         "- **smallest**: the gimmick drawn smallest on the screen, the larger side of what it\n"
         "  shows in pixels at the board's scale (\"SMALL\" under about 20 px).\n\n"
         "| stage | level | board | gimmicks | walls | least taps | recorded taps (window −/+) "
         "| ±6 | no tap | clear | target | used | order | needs | copies | smallest |\n"
         "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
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
        s << " | " << r.filledPanels << "/" << r.rows * r.cols << " |";
        for (const auto& m : measures)
            if (m.stage == r.stage)
                s << " " << m.orderCell() << " | " << m.needsCell() << " | " << m.copiesCell()
                  << " | " << m.smallestCell() << " |";
        s << "\n";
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
