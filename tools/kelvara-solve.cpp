// kelvara-solve: the stage solver and checker, on the game's own simulation.
//
//   kelvara-solve prove|check|cut|order|needs STAGE | --sheet FILE [options]
//   kelvara-solve copies [STAGE] [--sheet FILE --taps "F:X:Y ..."]
//   kelvara-solve table (--write | --check) [--prove LIST] [--reprove LIST] [--needs LIST]
//
// The options are one table (name, value, help, what it sets), the commands another; the
// usage text lists both. See tools/README.md for the output.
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

// Turns a command line into one run of the stage tools and an exit code. main() fills an Args with
// defaults, parse() lets the matching entries of kOptions change it, and the matching entry of
// kCommands then gets the Args and a StageTable opened on the source tree. The command functions
// leave the simulating to the search, replay and measuring classes and print what these return. A
// command line that cannot be used ends with 2, a failed measure or an exception from a command
// with 1.
const char* const kCommandsUsage =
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
    "\n";

/// Everything the command line sets.
struct Args {
    // A stage of 0 means that none was named; parse() takes a STAGE only while it is 0.
    StageRun::Options st;
    CheckOptions co;
    std::string root, sheetPath, tapsText, proveList, reproveList, needsList;
    // Below zero means not given: needs then compares with the number of taps in the solution.
    int least = -1;
    // haveTaps records that --taps was given, so that a stage's recorded solution is not taken in
    // its place.
    bool haveTaps = false, write = false, check = false, writeTargets = false;
};

struct SolveOption {
    const char* name;
    const char* valueName;  ///< nullptr: takes no value
    const char* help;       ///< continuation lines start with a line feed
    // A plain function pointer, so the lambdas in kOptions can capture nothing and reach all they
    // set through Args.
    void (*apply)(Args&, const std::string& value);
};

// parse() and usage() both walk this table, so an entry added here is accepted and listed without
// further code. std::stoi and std::stod throw on text that is no number, which main() turns into
// exit code 2.
const SolveOption kOptions[] = {
    {"--bound", "SECONDS", "a solution must clear within this much play (default 40)",
     [](Args& a, const std::string& v) { a.co.search.boundSeconds = std::stod(v); }},
    {"--grid", "TICKS", "taps are tried every TICKS ticks from the first tick of play (default 3)",
     [](Args& a, const std::string& v) { a.co.search.grid = std::stoi(v); }},
    {"--max-taps", "N", "the proof gives up above N taps (default 6)",
     [](Args& a, const std::string& v) { a.co.search.maxTaps = std::stoi(v); }},
    {"--threads", "N", "processes simulating at once (default: the processors, at most 12)",
     [](Args& a, const std::string& v) { a.co.search.threads = std::stoi(v); }},
    {"--first-tap", "S",
     "taps are tried from S seconds into play (default 0); a proof then\nholds for such taps only",
     [](Args& a, const std::string& v) { a.co.search.firstTapSeconds = std::stod(v); }},
    {"--solutions", "N",
     "prove: collect up to N least solutions and show the one whose\nnarrowest window side is "
     "widest (default 1)",
     [](Args& a, const std::string& v) { a.co.search.solutions = std::stoi(v); }},
    {"--time-limit", "S", "end a proof after S seconds, stating the taps proven so far",
     [](Args& a, const std::string& v) { a.co.search.timeLimit = std::stod(v); }},
    {"--table-bits", "B", "2^B entries in the table of states met (16 bytes each; default 24)",
     [](Args& a, const std::string& v) { a.co.search.tableBits = std::stoi(v); }},
    {"--root", "DIR",
     "the source tree (default: the current folder, else the one above the\nasset library)",
     [](Args& a, const std::string& v) { a.root = v; }},
    {"--assets", "DIR", "the asset library (default: the game's)",
     [](Args& a, const std::string& v) { a.st.assetDir = v; }},
    {"--quiet", nullptr, "no progress lines",
     [](Args& a, const std::string&) { a.co.search.progress = false; }},
    {"--sheet", "FILE", "a stage sheet file instead of a STAGE",
     [](Args& a, const std::string& v) { a.sheetPath = v; }},
    {"--taps", "\"F:X:Y ...\"", "check, order, needs, copies: the solution to use",
     [](Args& a, const std::string& v) {
         // Only the text is kept; measured() and runProveOrCheck() parse it again when they need
         // the taps.
         a.tapsText = v;
         a.haveTaps = true;
         StageTable::parseTaps(v);  // a bad tap is a bad command line
     }},
    {"--least", "N", "needs: the least taps to compare with (default: the solution's)",
     [](Args& a, const std::string& v) { a.least = std::stoi(v); }},
    {"--no-prove", nullptr, "check: skip the least-taps proof",
     [](Args& a, const std::string&) { a.co.prove = false; }},
    {"--no-ablate", nullptr, "check: skip the proofs with each gimmick kind emptied",
     [](Args& a, const std::string&) { a.co.ablate = false; }},
    {"--write", nullptr, "table: write docs/stages.md",
     [](Args& a, const std::string&) { a.write = true; }},
    {"--check", nullptr, "table: compare docs/stages.md",
     [](Args& a, const std::string&) { a.check = true; }},
    {"--write-targets", nullptr, "table: write the target times",
     [](Args& a, const std::string&) { a.writeTargets = true; }},
    {"--prove", "LIST", "table: prove and store these stages first",
     [](Args& a, const std::string& v) { a.proveList = v; }},
    {"--reprove", "LIST", "table: prove these again and compare with the store",
     [](Args& a, const std::string& v) { a.reproveList = v; }},
    {"--needs", "LIST", "table: search and store the gimmick measure of these stages",
     [](Args& a, const std::string& v) { a.needsList = v; }},
};

std::string usage() {
    std::string u = kCommandsUsage;
    u += "Options:\n";
    for (const SolveOption& o : kOptions) {
        std::string left =
            std::string("  ") + o.name + (o.valueName ? std::string(" ") + o.valueName : "");
        // Pads the left column to 20 characters but leaves at least one space before the help: the
        // --write-targets entry is 17 long and grows to 20, the --taps entry is 20 long and grows
        // to 21.
        left.resize(std::max<std::size_t>(left.size() + 1, 20), ' ');
        std::string help = o.help;
        // Each line feed becomes a line feed and 20 spaces, so stepping on by 21 skips the whole
        // replacement and the same line feed is not found again.
        for (std::size_t at = 0; (at = help.find('\n', at)) != std::string::npos; at += 21)
            help.replace(at, 1, "\n" + std::string(20, ' '));
        u += left + help + "\n";
    }
    return u + "Stages in a LIST are numbers and ranges: 1,2,5-9.\n";
}

// Hands back the exit code 2, so a caller can report and leave in one return statement.
int bad(const std::string& m) {
    std::fprintf(stderr, "kelvara-solve: %s\n", m.c_str());
    return 2;
}

// Keeps the order given and any duplicates: 1,5-7 gives 1, 5, 6, 7. A range must run upwards
// within 1 to 54, otherwise it throws, and main() ends the command with 1.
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
        // Without a dash, find() gives npos and substr(0, npos) is the whole item, so 12 becomes
        // the range 12 to 12.
        int a = std::stoi(item.substr(0, dash));
        int b = dash == std::string::npos ? a : std::stoi(item.substr(dash + 1));
        if (a < 1 || b > 54 || a > b) throw std::runtime_error("no stages " + item);
        for (int i = a; i <= b; ++i) out.push_back(i);
    }
    return out;
}

// The sheet's digest goes in with the result, so that compareTable() can tell when the sheet has
// changed since the proof. A leastTaps of -1 stands for no solution found.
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

/// The stage or sheet the order, needs and copies commands measure, with its solution.
struct Measured {
    StageRun::Options run;  ///< plays the sheet when one is given
    std::string name, text;
    // May be empty for a stage without a recorded solution, when the command can do without one.
    std::vector<Tap> taps;
    bool sheet = false;
};

/// Reads what a measuring command measures: the sheet (or the stage's own) and the solution
/// (--taps, else the recorded one of the stage). Throws with the message of what is missing.
Measured measured(const Args& args, const StageTable& table, bool needsSolution) {
    Measured m;
    m.run = args.st;
    m.sheet = !args.sheetPath.empty();
    m.name = m.sheet ? args.sheetPath : "stage " + std::to_string(args.st.stage);
    if (args.haveTaps) {
        m.taps = StageTable::parseTaps(args.tapsText);
    } else if (args.st.stage && !m.sheet) {
        // Looked up only when no sheet is given, since the recorded taps belong to the stage's own
        // sheet.
        auto sols = table.solutions();
        if (sols.count(args.st.stage)) m.taps = sols[args.st.stage];
    }
    // A sheet needs its taps under each of these commands, because only stages have recorded ones.
    // A stage without a record gets past here when needsSolution is false, as for copies.
    if (m.taps.empty() && (needsSolution || m.sheet))
        throw std::runtime_error("give the solution with --taps \"F:X:Y ...\"");
    if (m.sheet || args.st.stage)
        m.text = m.sheet ? StageTable::readFile(args.sheetPath) : table.sheetText(args.st.stage);
    if (m.sheet) {
        // The sheet is played by its text, so the stage number in run goes back to 0. The number
        // in args stays, and runCopies() uses it to leave out the stage being replaced.
        m.run.sheetText = m.text;
        m.run.stage = 0;
    }
    return m;
}

/// copies: near-copies among the stages, or of the given stage or sheet.
int runCopies(const std::string&, Args& args, const StageTable& table) {
    Measured m;
    // A missing solution ends with exit code 2 here; left to main(), the exception would give 1.
    try {
        m = measured(args, table, false);
    } catch (const std::runtime_error& e) {
        return bad(e.what());
    }
    auto sols = table.solutions();
    std::vector<StageMeasures::Shape> shapes;
    // The sheet's shape goes in first, named by its file path. The stages follow even when a
    // single one is asked for, as it has to be compared with the others.
    if (m.sheet) shapes.push_back(StageMeasures::shape(m.run, m.text, m.taps, m.name));
    for (int n = 1; n <= 54; ++n) {
        if (m.sheet && n == args.st.stage) continue;  // the stage the sheet is to replace
        StageRun::Options s = args.st;
        s.stage = n;
        s.sheetText.clear();
        // sols[n] gives a stage without a recorded solution an empty list of taps, so its board
        // still takes part.
        shapes.push_back(
            StageMeasures::shape(s, table.sheetText(n), sols[n], "stage " + std::to_string(n)));
    }
    std::vector<std::string> lines = StageMeasures::copies(shapes);
    if (m.sheet || args.st.stage)
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) {
                                       // Asks for a space or a colon after the name, since stage 1
                                       // alone would also be found in stage 12.
                                       return l.find(m.name + " ") == std::string::npos &&
                                              l.find(m.name + ":") == std::string::npos;
                                   }),
                    lines.end());
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
    if (lines.empty()) std::printf("no near-copies\n");
    // Finding a near-copy is the failing result, so an empty list gives 0.
    return lines.empty() ? 0 : 1;
}

/// order and needs: the stage's solution must clear first.
int runOrderOrNeeds(const std::string& cmd, Args& args, const StageTable& table) {
    // Without this check measured() would complain about a missing solution or, with --taps, go on
    // with an empty sheet text.
    if (!args.st.stage && args.sheetPath.empty()) return bad("give a STAGE or --sheet FILE");
    Measured m;
    try {
        m = measured(args, table, true);
    } catch (const std::runtime_error& e) {
        return bad(e.what());
    }
    const CheckOptions& co = args.co;
    // Plays the one solution by itself, so its result is the first element. Both measures below
    // compare against a run that clears, and order() also gets its tick plus laterClear.
    const ReplayResult rec = ReplayPool::run(m.run, {m.taps}, co.maxTick, 1)[0];
    if (!rec.cleared()) return bad(m.name + ": the solution does not clear");
    if (cmd == "order") {
        const StageMeasures::Order o =
            StageMeasures::order(m.run, m.taps, rec.tick + co.laterClear, co.search.threads);
        // Too few taps to measure is not a failure and gives 0.
        if (!o.applies) {
            std::printf("%s: order: under three taps, not measured\n", m.name.c_str());
            return 0;
        }
        std::printf("%s: order: %d of %d orders clear (at most a third may): %s\n", m.name.c_str(),
                    o.clearing, o.orders, o.met() ? "met" : "NOT MET");
        if (!o.otherClearing.empty()) {
            std::printf("  another order that clears:");
            // Tick, x and y are joined by colons as in the F:X:Y form of --taps, so the order can
            // be passed back in.
            for (const Tap& t : o.otherClearing) std::printf(" %ld:%d:%d", t.tick, t.x, t.y);
            std::printf("\n");
        }
        return o.met() ? 0 : 1;
    }
    SearchOptions so = co.search;
    // Zero or less counts as no limit given and becomes 120 seconds; storeNeeds() does the same.
    if (so.timeLimit <= 0) so.timeLimit = 120;
    // A --least of 0 counts as given. Otherwise the solution is taken to be a least one, and its
    // length is the base.
    const int base = args.least >= 0 ? args.least : static_cast<int>(m.taps.size());
    const auto needs = StageMeasures::needs(m.run, m.text, m.taps, base, so);
    bool all = true;
    if (needs.empty()) std::printf("%s: needs: no gimmicks\n", m.name.c_str());
    for (const auto& n : needs) {
        // One kind that is not met makes the exit code 1, but the loop goes on and prints the
        // rest. A board without gimmicks leaves all true and gives 0.
        all = all && n.met();
        std::printf("%s: without %s: %s (%s; %d taps with it)\n", m.name.c_str(), n.kind.c_str(),
                    n.verdict == StageMeasures::Need::CHANGED     ? "changed"
                    : n.verdict == StageMeasures::Need::UNCHANGED ? "UNCHANGED"
                                                                  : "UNDECIDED",
                    n.how.c_str(), base);
    }
    return all ? 0 : 1;
}

// Needs no solution, unlike the measuring commands. Returns 1 when the walls leave no way to the
// goal and 0 otherwise, which includes boards with an open top bar, where the cut claims nothing.
int runCut(const std::string&, Args& args, const StageTable&) {
    StageRun::Options st = args.st;
    if (!st.stage && args.sheetPath.empty()) return bad("give a STAGE or --sheet FILE");
    // A sheet wins over a STAGE given with it. Setting the stage to 0 also makes the report carry
    // the file's path as its title.
    if (!args.sheetPath.empty()) {
        st.sheetText = StageTable::readFile(args.sheetPath);
        st.stage = 0;
    }
    const WallCut::Board b = WallCut::fromStage(st);
    const WallCut::Result r = WallCut::solve(b);
    std::fputs(
        WallCut::report(b, r, st.stage ? "stage " + std::to_string(st.stage) : args.sheetPath)
            .c_str(),
        stdout);
    return r.reachable ? 0 : 1;
}

/// Of several least solutions, the most forgiving: the widest narrowest side of any tap's
/// window. Sets r.taps and r.clearTick to it.
void pickWidest(const StageRun::Options& st, const CheckOptions& co, SearchResult& r) {
    CheckOptions wo = co;
    // narrow starts from this reach, so no score goes above 24: solutions whose tightest side is
    // 24 ticks or more are tied.
    wo.windowReach = 24;
    // Below a score of 0, so the first candidate is taken even when one of its taps has no room on
    // a side.
    long best = -1;
    for (std::size_t k = 0; k < r.solutions.size(); ++k) {
        const auto& cand = r.solutions[k];
        // Ends as the smallest side over all taps. A tap at tick 100 with a window from 94 to 103
        // has sides of 6 and 3, so it lowers narrow to 3.
        long narrow = wo.windowReach;
        const auto w = StageCheck::windows(st, cand, r.boundTick + wo.laterClear, wo);
        for (std::size_t i = 0; i < cand.size(); ++i)
            narrow = std::min({narrow, cand[i].tick - w[i].earliest, w[i].latest - cand[i].tick});
        // Strictly greater, so the first of equal solutions stays. clearTicks runs parallel to
        // solutions, and r.taps and r.clearTick must change together.
        if (narrow > best) {
            best = narrow;
            r.taps = cand;
            r.clearTick = r.clearTicks[k];
        }
    }
}

// check reports on a given solution; prove searches for one first and sends it through the same
// StageCheck::run(), so both print the same kind of report.
int runProveOrCheck(const std::string& cmd, Args& args, const StageTable& table) {
    StageRun::Options st = args.st;
    CheckOptions co = args.co;
    const std::string& sheetPath = args.sheetPath;
    if (!st.stage && sheetPath.empty()) return bad("give a STAGE or --sheet FILE");
    std::string text =
        sheetPath.empty() ? table.sheetText(st.stage) : StageTable::readFile(sheetPath);
    if (!sheetPath.empty()) {
        // Set for a sheet only, so a stage is played by its number. StageCheck::run() gets the
        // text separately in both cases.
        st.sheetText = text;
        st.stage = 0;
    }
    std::vector<Tap> taps;
    // --taps comes first, then for check the stage's record. A sheet has no record, so without
    // --taps the list stays empty.
    if (args.haveTaps)
        taps = StageTable::parseTaps(args.tapsText);
    else if (cmd == "check" && st.stage) {
        auto sol = table.solutions();
        if (!sol.count(st.stage))
            return bad("no recorded solution of stage " + std::to_string(st.stage));
        taps = sol[st.stage];
    }
    if (cmd == "check") {
        StageReport rep = StageCheck::run(st, text, taps, co);
        std::fputs(rep.text().c_str(), stdout);
        // The exit code tells only whether the solution clears; the other measures show in the
        // text alone.
        return rep.recorded.cleared() ? 0 : 1;
    }
    SearchResult r = TapSearch::run(st, co.search);
    // There is no solution to check, so the report is filled in by hand and only its proof part is
    // printed.
    if (!r.found) {
        StageReport rep;
        rep.name = st.stage ? "stage " + std::to_string(st.stage) : sheetPath;
        rep.proof = r;
        rep.proved = true;
        rep.proofOptions = co.search;
        std::fputs(rep.proofText().c_str(), stdout);
        return 1;
    }
    // Has to come before the check below, which plays r.taps.
    if (r.solutions.size() > 1) pickWidest(st, co, r);
    // The proof is already in r, so StageCheck::run() must not search again; the result is put
    // into its report afterwards.
    co.prove = co.ablate = false;
    StageReport rep = StageCheck::run(st, text, r.taps, co);
    rep.proof = r;
    rep.proved = true;
    rep.solutionLabel = "the solution found";
    if (sheetPath.empty()) rep.name = "stage " + std::to_string(st.stage);
    std::fputs(rep.text().c_str(), stdout);
    // Repeats the solution on one line, such as 7: 120:300:410 for a single tap. A sheet has no
    // number to lead the line.
    if (st.stage) {
        std::printf("%d:", st.stage);
        for (const Tap& t : r.taps) std::printf(" %ld:%d:%d", t.tick, t.x, t.y);
        std::printf("\n");
    }
    return 0;
}

/// table --needs: searches what the wall cut leaves open and stores it with the digest.
void storeNeeds(const Args& args, const StageTable& table, std::map<int, std::vector<Tap>>& sols) {
    // Starts from the stored entries, so stages outside the list keep theirs. The file is written
    // once after the loop, and an exception on the way leaves it as it was.
    auto stored = table.storedNeeds();
    SearchOptions so = args.co.search;
    if (so.timeLimit <= 0) so.timeLimit = 120;
    for (int n : parseList(args.needsList)) {
        StageRun::Options s = args.st;
        s.stage = n;
        const std::string text = table.sheetText(n);
        if (args.co.search.progress) std::fprintf(stderr, "needs of stage %d\n", n);
        StoredNeeds sn;
        // The digest ties the entry to the sheet it was measured on.
        sn.digest = StageSheetInfo(text).digest();
        sn.least = static_cast<int>(sols[n].size());
        sn.needs = StageMeasures::needs(s, text, sols[n], sn.least, so);
        stored[n] = sn;
    }
    table.writeNeeds(stored);
}

/// table --check: the table as written, and no stored proof made on an older sheet.
int compareTable(const StageTable& table, const std::string& md,
                 const std::vector<StageReport>& reports,
                 const std::map<int, StoredProof>& proofs) {
    int failures = 0;
    std::string old;
    // A table that cannot be read is compared as empty text instead of ending the command with an
    // exception.
    try {
        old = StageTable::readFile(table.tablePath());
    } catch (...) {
    }
    if (old != md) {
        std::fprintf(stderr, "kelvara-solve: %s is out of date: run kelvara-solve table --write\n",
                     table.tablePath().c_str());
        ++failures;
    }
    for (const auto& r : reports) {
        auto it = proofs.find(r.stage);
        // A stage without a stored proof is no failure, only one whose proof was made on another
        // sheet.
        if (it != proofs.end() && it->second.digest != r.sheetDigest) {
            std::fprintf(stderr, "kelvara-solve: stage %d changed since its proof\n", r.stage);
            ++failures;
        }
    }
    return failures;
}

// Checks each stage, proving the listed ones afresh, then writes the stores and builds the table
// text last. The stores asked for by --prove, --needs and --write-targets are written under
// --check too.
int runTable(const std::string&, Args& args, const StageTable& table) {
    // Equal means both or neither were given; exactly one is required.
    if (args.write == args.check) return bad("table takes --write or --check");
    const CheckOptions& co = args.co;
    auto sols = table.solutions();
    auto proofs = table.proofs();
    std::vector<int> prove =
        args.proveList.empty() ? std::vector<int>{} : parseList(args.proveList);
    std::vector<int> reprove =
        args.reproveList.empty() ? std::vector<int>{} : parseList(args.reproveList);
    auto listed = [](const std::vector<int>& l, int n) {
        return std::count(l.begin(), l.end(), n) > 0;
    };
    std::vector<StageReport> reports;
    int failures = 0;
    for (int n = 1; n <= 54; ++n) {
        StageRun::Options s = args.st;
        s.stage = n;
        // A copy for each stage, so that a proof runs for listed stages only, whatever co.prove
        // holds.
        CheckOptions o = co;
        o.ablate = false;
        o.prove = listed(prove, n) || listed(reprove, n);
        if (co.search.progress) std::fprintf(stderr, "stage %d\n", n);
        StageReport r = StageCheck::run(s, table.sheetText(n), sols[n], o);
        // A stage in both lists counts as reproved: it is compared with the store, and its stored
        // proof stays.
        if (o.prove && !listed(reprove, n)) {
            // Changes only the map; writeProofs() stores it after the loop, so an exception in a
            // later stage loses the proofs made so far.
            proofs[n] = storedOf(r);
        } else if (o.prove) {
            const StoredProof p = storedOf(r);
            auto it = proofs.find(n);
            // A differing digest fails even when the counts agree: 3 taps against a stored 3 on an
            // older sheet is reported as stale.
            if (it == proofs.end() || it->second.leastTaps != p.leastTaps ||
                it->second.digest != p.digest) {
                std::fprintf(
                    stderr, "stage %d: proof gives %d taps, the store %s\n", n, p.leastTaps,
                    it == proofs.end() ? "has none"
                                       : ("has " + std::to_string(it->second.leastTaps) +
                                          (it->second.digest != p.digest ? " (stale)" : ""))
                                             .c_str());
                ++failures;
            }
        }
        reports.push_back(r);
    }
    if (!prove.empty()) table.writeProofs(proofs);
    if (!args.needsList.empty()) storeNeeds(args, table, sols);
    if (args.writeTargets) {
        std::vector<int> t = table.targets();
        // Stages index the list directly, so 54 of them need 55 entries with 0 unused. A stage
        // whose recorded solution does not clear keeps its old time, or 0 if it had none.
        t.resize(55, 0);
        for (const auto& r : reports)
            if (r.recorded.cleared()) t[r.stage] = r.targetSeconds;
        table.writeTargets(t);
    }
    const std::string md =
        table.markdown(reports, proofs, table.measures(args.st, co.search.threads));
    // The sum is taken before the ?:, so a differing proof or an old table each give 1. Returning
    // here leaves the table file untouched.
    if (args.check) return failures + compareTable(table, md, reports, proofs) ? 1 : 0;
    std::ofstream out(table.tablePath());
    out << md;
    // A file that could not be opened shows here, since writing to such a stream sets its fail
    // state.
    if (!out) return bad("cannot write " + table.tablePath());
    std::printf("wrote %s\n", table.tablePath().c_str());
    // A proof that differs from the store still gives 1, although the table has been written.
    return failures ? 1 : 0;
}

// run gets the command's name because runProveOrCheck() and runOrderOrNeeds() each serve two
// entries and branch on it. Its return value becomes the exit code.
struct Command {
    const char* name;
    int (*run)(const std::string& name, Args& args, const StageTable& table);
};

const Command kCommands[] = {
    {"prove", runProveOrCheck}, {"check", runProveOrCheck}, {"cut", runCut},
    {"order", runOrderOrNeeds}, {"needs", runOrderOrNeeds}, {"copies", runCopies},
    {"table", runTable},
};

/// Reads the options and the STAGE after the command; throws with the message of a bad one.
void parse(int argc, char** argv, Args& args) {
    // Starts at 2, as main() has already taken argv[1] as the command.
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const SolveOption* known = nullptr;
        for (const SolveOption& o : kOptions)
            if (a == o.name) known = &o;
        if (known) {
            if (known->valueName && i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            // ++i steps over the value so that the loop does not read it as an option or a STAGE.
            // It is taken even when it starts with a dash.
            known->apply(args, known->valueName ? argv[++i] : "");
        } else if (!a.empty() && a[0] != '-' && args.st.stage == 0) {
            // Only the first bare word gets here; a second one finds the stage set and ends as an
            // unknown option.
            args.st.stage = std::stoi(a);
            // Refusing 0 keeps it free to mean that no STAGE was given.
            if (args.st.stage < 1 || args.st.stage > 54) throw std::runtime_error("no stage " + a);
        } else {
            throw std::runtime_error("unknown option " + a);
        }
    }
    const SearchOptions& s = args.co.search;
    if (s.grid < 1 || s.grid > 3) throw std::runtime_error("--grid takes 1 to 3 ticks");
    if (s.boundSeconds <= 0) throw std::runtime_error("--bound must be positive");
    if (s.threads < 1) throw std::runtime_error("--threads must be at least 1");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return bad("no command\n" + usage());
    const std::string cmd = argv[1];
    if (cmd == "-h" || cmd == "--help") {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    Args args;
    // The defaults go in before parse(), so that options can overwrite them.
    args.st.assetDir = rt::defaultAssetDir();
    // Progress lines go to stderr, so they are on by default only when descriptor 2 is a terminal.
    args.co.search.progress = isatty(2);
    // sysconf() gives -1 when it cannot tell, which max() lifts to 1; 64 processors are capped at
    // 12.
    args.co.search.threads =
        std::max(1, std::min(12, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN))));
    try {
        parse(argc, argv, args);
    } catch (const std::exception& e) {
        return bad(e.what());
    }
    // Has to follow parse(), since --assets may have changed assetDir. An asset folder /a/assets
    // leads to the root /a.
    if (args.root.empty())
        args.root = std::filesystem::is_directory("assets/texts")
                        ? "."
                        : std::filesystem::path(args.st.assetDir).parent_path().string();
    const StageTable table(args.root);
    for (const Command& c : kCommands) {
        if (cmd != c.name) continue;
        try {
            return c.run(cmd, args, table);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kelvara-solve: %s\n", e.what());
            return 1;
        }
    }
    // Reached only when no entry matched. The options are parsed before the command is looked up,
    // so a bad option is reported first.
    return bad("unknown command " + cmd + "\n" + usage());
}
