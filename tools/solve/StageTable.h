#pragma once
// The stage table (docs/stages.md) and the stored proofs behind it (docs/stage-proofs.txt).
// The table's other columns come from the sheets and the recorded solutions by replays, so
// they are cheap to check; the proofs are heavy, so each is stored with the digest of the
// sheet it was made on and the table shows it only while the sheet is unchanged.
#include <map>
#include <string>
#include <vector>

#include "StageCheck.h"
#include "StageMeasures.h"

struct StoredProof {
    std::string digest;
    int leastTaps = -1;  ///< -1: none found up to maxTaps
    double boundSeconds = 0;
    int grid = 0;
    int maxTaps = 0;
};

/// The searched verdicts of the gimmick measure of one stage (those the wall cut leaves open).
struct StoredNeeds {
    std::string digest;
    int least = 0;  ///< the least taps the kinds were measured against
    std::vector<StageMeasures::Need> needs;
};

class StageTable {
  public:
    /// Source tree root: assets/texts/, tests/fixtures/solutions.txt, docs/.
    explicit StageTable(std::string root);
    std::string sheetText(int stage) const;
    /// Recorded solutions by stage (tests/fixtures/solutions.txt); throws on a bad line.
    std::map<int, std::vector<Tap>> solutions() const;
    static std::vector<Tap> parseTaps(const std::string& text);
    /// The whole file at path; throws naming it when it cannot be read.
    static std::string readFile(const std::string& path);
    std::map<int, StoredProof> proofs() const;
    /// Target seconds by stage as the game reads them (assets/texts/jouken_stage_time.txt).
    std::vector<int> targets() const;
    /// Writes the target file with the given targets (index 0 unused).
    void writeTargets(const std::vector<int>& t) const;
    void writeProofs(const std::map<int, StoredProof>& p) const;
    std::map<int, StoredNeeds> storedNeeds() const;
    void writeNeeds(const std::map<int, StoredNeeds>& n) const;
    /// The three puzzle measures of every stage 1..54 (`base` gives the asset library): the
    /// order by replays, the gimmick measure by the wall cut and, where the cut leaves it open,
    /// the stored searches made on the present sheet, the near-copies among all stages.
    std::vector<StageMeasures::Stage> measures(const StageRun::Options& base, int threads) const;
    /// The markdown of the table from reports (no proofs run) and the stored proofs.
    std::string markdown(const std::vector<StageReport>& reports,
                         const std::map<int, StoredProof>& proofs,
                         const std::vector<StageMeasures::Stage>& measures) const;
    /// The least-taps cell of a stage: the search's least, or the recorded taps when the wall
    /// cut or a search that found none with fewer reaches them, or the best lower bound.
    static std::string leastText(const StageReport& r, const std::map<int, StoredProof>& proofs);
    std::string tablePath() const { return root_ + "/docs/stages.md"; }
    std::string proofsPath() const { return root_ + "/docs/stage-proofs.txt"; }
    std::string needsPath() const { return root_ + "/docs/stage-needs.txt"; }
    std::string targetsPath() const { return root_ + "/assets/texts/jouken_stage_time.txt"; }
    const std::string& root() const { return root_; }

  private:
    std::string root_;
};
