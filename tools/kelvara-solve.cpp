// kelvara-solve: the stage solver and checker, on the game's own simulation.
//
//   kelvara-solve prove STAGE | --sheet FILE [options]
//   kelvara-solve check STAGE | --sheet FILE [--taps "F:X:Y ..."] [--no-prove] [--no-ablate]
//   kelvara-solve table (--write | --check) [--prove LIST] [--reprove LIST]
//
// See tools/README.md for the output.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "StageCheck.h"
#include "StageMeasures.h"
#include "StageTable.h"
#include "WallCut.h"
#include "platform/App.h"

namespace {

const char* const kUsage =
    "Usage: kelvara-solve prove STAGE|--sheet FILE [options]\n"
    "       kelvara-solve check STAGE|--sheet FILE [--taps \"F:X:Y ...\"] [--no-prove] "
    "[--no-ablate]"
    " [options]\n"
    "       kelvara-solve cut STAGE|--sheet FILE\n"
    "       kelvara-solve order|needs STAGE|--sheet FILE [--taps \"F:X:Y ...\"] [--least N]\n"
    "       kelvara-solve copies [STAGE] [--sheet FILE --taps \"F:X:Y ...\"]\n"
    "       kelvara-solve table (--write|--check) [--prove LIST|all] [--reprove LIST]\n"
    "                           [--needs LIST]\n"
    "                           [--write-targets] [options]\n"
    "\n"
    "prove   proves the least number of taps that clears the stage and prints one solution\n"
    "        with the window of each of its taps.\n"
    "check   the designer's check of a stage and a solution (by default the recorded one in\n"
    "        tests/fixtures/solutions.txt): least taps, windows, all taps moved 6 ticks, no\n"
    "        taps, clear and target time, each gimmick kind emptied, panels in use.\n"
    "cut     a lower bound on the taps from the board's full walls alone, in milliseconds:\n"
    "        the least taps that can open a way from the walker to the goal, one cheapest\n"
    "        opening and a picture of the walls (tools/README.md states what it assumes).\n"
    "order   plays the solution's panels at its ticks in every other order: at most a third\n"
    "        of the orders may clear (three taps or more).\n"
    "needs   empties each gimmick kind on the board in turn: the least taps (--least, by\n"
    "        default the solution's) must change or no solution be left (--time-limit per\n"
    "        kind, default 120 s).\n"
    "copies  near-copies among the stages, or of a sheet (replacing STAGE when given): the\n"
    "        same board (empty rows left out, or mirrored), the same panel sequence.\n"
    "table   writes (--write) or compares (--check, exit 1 when out of date) docs/stages.md;\n"
    "        --prove runs and stores the proofs of the listed stages first "
    "(docs/stage-proofs.txt);\n"
    "        --reprove runs the listed proofs again and fails when one differs from the store;\n"
    "        --needs searches the gimmick measure of the listed stages where the wall cut leaves\n"
    "        it open and stores it (docs/stage-needs.txt);\n"
    "        --write-targets writes the target rule's times (the table's target column) to\n"
    "        assets/texts/jouken_stage_time.txt.\n"
    "\n"
    "Options:\n"
    "  --bound SECONDS   a solution must clear within this much play (default 40)\n"
    "  --grid TICKS      taps are tried every TICKS ticks from the first tick of play (default 3)\n"
    "  --max-taps N      the proof gives up above N taps (default 6)\n"
    "  --threads N       processes simulating at once (default: the processors, at most 12)\n"
    "  --first-tap S     taps are tried from S seconds into play (default 0); a proof then\n"
    "                    holds for such taps only\n"
    "  --solutions N     prove: collect up to N least solutions and show the one whose\n"
    "                    narrowest window side is widest (default 1)\n"
    "  --time-limit S    end a proof after S seconds, stating the taps proven so far\n"
    "  --table-bits B    2^B entries in the table of states met (16 bytes each; default 24)\n"
    "  --root DIR        the source tree (default: the current folder, else the one above the\n"
    "                    asset library)\n"
    "  --assets DIR      the asset library (default: the game's)\n"
    "  --quiet           no progress lines\n"
    "Stages in a LIST are numbers and ranges: 1,2,5-9.\n";

int bad(const std::string& m) {
    std::fprintf(stderr, "kelvara-solve: %s\n", m.c_str());
    return 2;
}

std::vector<int> parseList(const std::string& s) {
    std::vector<int> out;
    if (s == "all") {
        for (int i = 1; i <= 54; ++i) out.push_back(i);
        return out;
    }
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, ',')) {
        auto dash = item.find('-');
        int a = std::stoi(item.substr(0, dash));
        int b = dash == std::string::npos ? a : std::stoi(item.substr(dash + 1));
        if (a < 1 || b > 54 || a > b) throw std::runtime_error("no stages " + item);
        for (int i = a; i <= b; ++i) out.push_back(i);
    }
    return out;
}

StoredProof storedOf(const StageReport& r) {
    StoredProof p;
    p.digest = r.sheetDigest;
    p.leastTaps = r.proof.found ? r.proof.leastTaps : -1;
    p.boundSeconds = r.proofOptions.boundSeconds;
    p.grid = r.proofOptions.grid;
    // Without a solution the proof shows no solution with fewer than provenBelow taps (all
    // of them up to the most tried, or fewer when the time limit came first).
    p.maxTaps = r.proof.found ? r.proofOptions.maxTaps : r.proof.provenBelow - 1;
    return p;
}

/// The order, needs and copies commands on one stage or a sheet (see tools/README.md).
int measure(const std::string& cmd, StageRun::Options st, const std::string& sheetPath,
            const std::string* tapsText, int least, const CheckOptions& co,
            const StageTable& table) {
    const bool sheet = !sheetPath.empty();
    const std::string name = sheet ? sheetPath : "stage " + std::to_string(st.stage);
    auto sols = table.solutions();
    std::vector<Tap> taps;
    if (tapsText)
        taps = StageTable::parseTaps(*tapsText);
    else if (st.stage && !sheet && sols.count(st.stage))
        taps = sols[st.stage];
    else if (cmd != "copies" || sheet)
        return bad("give the solution with --taps \"F:X:Y ...\"");
    StageRun::Options one = st;
    std::string text;
    if (sheet || st.stage) {
        text = sheet ? StageTable::readFile(sheetPath) : table.sheetText(st.stage);
        if (sheet) {
            one.sheetText = text;
            one.stage = 0;
        }
    }
    if (cmd == "copies") {
        std::vector<StageMeasures::Shape> shapes;
        if (sheet) shapes.push_back(StageMeasures::shape(one, text, taps, name));
        for (int n = 1; n <= 54; ++n) {
            if (sheet && n == st.stage) continue;  // the stage the sheet is to replace
            StageRun::Options s = st;
            s.stage = n;
            s.sheetText.clear();
            shapes.push_back(
                StageMeasures::shape(s, table.sheetText(n), sols[n], "stage " + std::to_string(n)));
        }
        std::vector<std::string> lines = StageMeasures::copies(shapes);
        if (sheet || st.stage)
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) {
                                           return l.find(name + " ") == std::string::npos &&
                                                  l.find(name + ":") == std::string::npos;
                                       }),
                        lines.end());
        for (const std::string& l : lines) std::printf("%s\n", l.c_str());
        if (lines.empty()) std::printf("no near-copies\n");
        return lines.empty() ? 0 : 1;
    }
    if (!st.stage && !sheet) return bad("give a STAGE or --sheet FILE");
    const ReplayResult rec = ReplayPool::run(one, {taps}, co.maxTick, 1)[0];
    if (!rec.cleared()) return bad(name + ": the solution does not clear");
    if (cmd == "order") {
        const StageMeasures::Order o =
            StageMeasures::order(one, taps, rec.tick + co.laterClear, co.search.threads);
        if (!o.applies) {
            std::printf("%s: order: under three taps, not measured\n", name.c_str());
            return 0;
        }
        std::printf("%s: order: %d of %d orders clear (at most a third may): %s\n", name.c_str(),
                    o.clearing, o.orders, o.met() ? "met" : "NOT MET");
        if (!o.otherClearing.empty()) {
            std::printf("  another order that clears:");
            for (const Tap& t : o.otherClearing) std::printf(" %ld:%d:%d", t.tick, t.x, t.y);
            std::printf("\n");
        }
        return o.met() ? 0 : 1;
    }
    SearchOptions so = co.search;
    if (so.timeLimit <= 0) so.timeLimit = 120;
    const int base = least >= 0 ? least : static_cast<int>(taps.size());
    const auto needs = StageMeasures::needs(one, text, taps, base, so);
    bool all = true;
    if (needs.empty()) std::printf("%s: needs: no gimmicks\n", name.c_str());
    for (const auto& n : needs) {
        all = all && n.met();
        std::printf("%s: without %s: %s (%s; %d taps with it)\n", name.c_str(), n.kind.c_str(),
                    n.verdict == StageMeasures::Need::CHANGED     ? "changed"
                    : n.verdict == StageMeasures::Need::UNCHANGED ? "UNCHANGED"
                                                                  : "UNDECIDED",
                    n.how.c_str(), base);
    }
    return all ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return bad(std::string("no command\n") + kUsage);
    std::string cmd = argv[1];
    if (cmd == "-h" || cmd == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    StageRun::Options st;
    st.assetDir = rt::defaultAssetDir();
    CheckOptions co;
    co.search.progress = isatty(2);
    co.search.threads = std::max(1, std::min(12, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN))));
    std::string root, sheetPath, tapsText, proveList, reproveList, needsList;
    int least = -1;
    bool haveTaps = false, write = false, check = false, writeTargets = false;
    try {
        for (int i = 2; i < argc; ++i) {
            std::string a = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
                return argv[++i];
            };
            if (a == "--bound")
                co.search.boundSeconds = std::stod(value());
            else if (a == "--grid")
                co.search.grid = std::stoi(value());
            else if (a == "--max-taps")
                co.search.maxTaps = std::stoi(value());
            else if (a == "--threads")
                co.search.threads = std::stoi(value());
            else if (a == "--table-bits")
                co.search.tableBits = std::stoi(value());
            else if (a == "--first-tap")
                co.search.firstTapSeconds = std::stod(value());
            else if (a == "--solutions")
                co.search.solutions = std::stoi(value());
            else if (a == "--time-limit")
                co.search.timeLimit = std::stod(value());
            else if (a == "--root")
                root = value();
            else if (a == "--assets")
                st.assetDir = value();
            else if (a == "--sheet")
                sheetPath = value();
            else if (a == "--taps") {
                tapsText = value();
                haveTaps = true;
                StageTable::parseTaps(tapsText);  // a bad tap is a bad command line
            } else if (a == "--no-prove")
                co.prove = false;
            else if (a == "--no-ablate")
                co.ablate = false;
            else if (a == "--quiet")
                co.search.progress = false;
            else if (a == "--write")
                write = true;
            else if (a == "--check")
                check = true;
            else if (a == "--write-targets")
                writeTargets = true;
            else if (a == "--least")
                least = std::stoi(value());
            else if (a == "--prove")
                proveList = value();
            else if (a == "--reprove")
                reproveList = value();
            else if (a == "--needs")
                needsList = value();
            else if (!a.empty() && a[0] != '-' && st.stage == 0) {
                st.stage = std::stoi(a);
                if (st.stage < 1 || st.stage > 54) throw std::runtime_error("no stage " + a);
            } else
                throw std::runtime_error("unknown option " + a);
        }
        if (co.search.grid < 1 || co.search.grid > 3)
            throw std::runtime_error("--grid takes 1 to 3 ticks");
        if (co.search.boundSeconds <= 0) throw std::runtime_error("--bound must be positive");
        if (co.search.threads < 1) throw std::runtime_error("--threads must be at least 1");
    } catch (const std::exception& e) {
        return bad(e.what());
    }
    if (root.empty())
        root = std::filesystem::is_directory("assets/texts")
                   ? "."
                   : std::filesystem::path(st.assetDir).parent_path().string();
    StageTable table(root);
    try {
        if (cmd == "order" || cmd == "needs" || cmd == "copies")
            return measure(cmd, st, sheetPath, haveTaps ? &tapsText : nullptr, least, co, table);
        if (cmd == "cut") {
            if (!st.stage && sheetPath.empty()) return bad("give a STAGE or --sheet FILE");
            if (!sheetPath.empty()) {
                st.sheetText = StageTable::readFile(sheetPath);
                st.stage = 0;
            }
            const WallCut::Board b = WallCut::fromStage(st);
            const WallCut::Result r = WallCut::solve(b);
            std::fputs(
                WallCut::report(b, r, st.stage ? "stage " + std::to_string(st.stage) : sheetPath)
                    .c_str(),
                stdout);
            return r.reachable ? 0 : 1;
        }
        if (cmd == "prove" || cmd == "check") {
            if (!st.stage && sheetPath.empty()) return bad("give a STAGE or --sheet FILE");
            std::string text =
                sheetPath.empty() ? table.sheetText(st.stage) : StageTable::readFile(sheetPath);
            if (!sheetPath.empty()) {
                st.sheetText = text;
                st.stage = 0;
            }
            std::vector<Tap> taps;
            if (haveTaps)
                taps = StageTable::parseTaps(tapsText);
            else if (cmd == "check" && st.stage) {
                auto sol = table.solutions();
                if (!sol.count(st.stage))
                    return bad("no recorded solution of stage " + std::to_string(st.stage));
                taps = sol[st.stage];
            }
            if (cmd == "prove") {
                SearchResult r = TapSearch::run(st, co.search);
                if (!r.found) {
                    StageReport rep;
                    rep.name = st.stage ? "stage " + std::to_string(st.stage) : sheetPath;
                    rep.proof = r;
                    rep.proved = true;
                    rep.proofOptions = co.search;
                    std::fputs(rep.proofText().c_str(), stdout);
                    return 1;
                }
                taps = r.taps;
                if (r.solutions.size() > 1) {
                    // The most forgiving: the widest narrowest side of any tap's window.
                    CheckOptions wo = co;
                    wo.windowReach = 24;
                    long best = -1;
                    for (std::size_t k = 0; k < r.solutions.size(); ++k) {
                        const auto& cand = r.solutions[k];
                        long narrow = wo.windowReach;
                        const auto w =
                            StageCheck::windows(st, cand, r.boundTick + wo.laterClear, wo);
                        for (std::size_t i = 0; i < cand.size(); ++i)
                            narrow = std::min(
                                {narrow, cand[i].tick - w[i].earliest, w[i].latest - cand[i].tick});
                        if (narrow > best) {
                            best = narrow;
                            taps = cand;
                            r.clearTick = r.clearTicks[k];
                        }
                    }
                    r.taps = taps;
                }
                co.prove = co.ablate = false;
                StageReport rep = StageCheck::run(st, text, taps, co);
                rep.proof = r;
                rep.proved = true;
                rep.solutionLabel = "the solution found";
                if (sheetPath.empty()) rep.name = "stage " + std::to_string(st.stage);
                std::fputs(rep.text().c_str(), stdout);
                if (r.found && st.stage) {
                    std::printf("%d:", st.stage);
                    for (const Tap& t : r.taps) std::printf(" %ld:%d:%d", t.tick, t.x, t.y);
                    std::printf("\n");
                }
                return r.found ? 0 : 1;
            }
            StageReport rep = StageCheck::run(st, text, taps, co);
            std::fputs(rep.text().c_str(), stdout);
            return rep.recorded.cleared() ? 0 : 1;
        }
        if (cmd == "table") {
            if (write == check) return bad("table takes --write or --check");
            auto sols = table.solutions();
            auto proofs = table.proofs();
            std::vector<int> prove = proveList.empty() ? std::vector<int>{} : parseList(proveList);
            std::vector<int> reprove =
                reproveList.empty() ? std::vector<int>{} : parseList(reproveList);
            std::vector<StageReport> reports;
            int failures = 0;
            for (int n = 1; n <= 54; ++n) {
                StageRun::Options s = st;
                s.stage = n;
                CheckOptions o = co;
                o.ablate = false;
                const bool doProve = std::count(prove.begin(), prove.end(), n) ||
                                     std::count(reprove.begin(), reprove.end(), n);
                o.prove = doProve;
                if (co.search.progress) std::fprintf(stderr, "stage %d\n", n);
                StageReport r = StageCheck::run(s, table.sheetText(n), sols[n], o);
                if (doProve) {
                    StoredProof p = storedOf(r);
                    if (std::count(reprove.begin(), reprove.end(), n)) {
                        auto it = proofs.find(n);
                        if (it == proofs.end() || it->second.leastTaps != p.leastTaps ||
                            it->second.digest != p.digest) {
                            std::fprintf(stderr, "stage %d: proof gives %d taps, the store %s\n", n,
                                         p.leastTaps,
                                         it == proofs.end()
                                             ? "has none"
                                             : ("has " + std::to_string(it->second.leastTaps) +
                                                (it->second.digest != p.digest ? " (stale)" : ""))
                                                   .c_str());
                            ++failures;
                        }
                    } else {
                        proofs[n] = p;
                    }
                }
                reports.push_back(r);
            }
            if (!prove.empty()) table.writeProofs(proofs);
            if (!needsList.empty()) {
                // Search what the wall cut leaves open and store it with the sheet's digest.
                auto stored = table.storedNeeds();
                SearchOptions so = co.search;
                if (so.timeLimit <= 0) so.timeLimit = 120;
                for (int n : parseList(needsList)) {
                    StageRun::Options s = st;
                    s.stage = n;
                    const std::string text = table.sheetText(n);
                    if (co.search.progress) std::fprintf(stderr, "needs of stage %d\n", n);
                    StoredNeeds sn;
                    sn.digest = StageSheetInfo(text).digest();
                    sn.least = static_cast<int>(sols[n].size());
                    sn.needs = StageMeasures::needs(s, text, sols[n], sn.least, so);
                    stored[n] = sn;
                }
                table.writeNeeds(stored);
            }
            if (writeTargets) {
                std::vector<int> t = table.targets();
                t.resize(55, 0);
                for (const auto& r : reports)
                    if (r.recorded.cleared()) t[r.stage] = r.targetSeconds;
                table.writeTargets(t);
            }
            const std::string md =
                table.markdown(reports, proofs, table.measures(st, co.search.threads));
            if (write) {
                std::ofstream out(table.tablePath());
                out << md;
                if (!out) return bad("cannot write " + table.tablePath());
                std::printf("wrote %s\n", table.tablePath().c_str());
            } else {
                std::string old;
                try {
                    old = StageTable::readFile(table.tablePath());
                } catch (...) {
                }
                if (old != md) {
                    std::fprintf(
                        stderr,
                        "kelvara-solve: %s is out of date: run kelvara-solve table --write\n",
                        table.tablePath().c_str());
                    ++failures;
                }
                for (const auto& r : reports) {
                    auto it = proofs.find(r.stage);
                    if (it != proofs.end() && it->second.digest != r.sheetDigest) {
                        std::fprintf(stderr, "kelvara-solve: stage %d changed since its proof\n",
                                     r.stage);
                        ++failures;
                    }
                }
            }
            return failures ? 1 : 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvara-solve: %s\n", e.what());
        return 1;
    }
    return bad("unknown command " + cmd + "\n" + kUsage);
}
