// Every stage of the set is a puzzle by the solver's measures: other orders of its solution
// mostly fail, each gimmick kind it lists changes its answer, and it copies no other stage's
// board or panel sequence (tools/README.md, "order, needs, copies").
#include <gtest/gtest.h>

#include <string>

#include "StageTable.h"

#if defined(__SANITIZE_ADDRESS__)
#define KELVARA_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVARA_UNDER_ASAN 1
#endif
#endif

TEST(StageSet, EveryStageMeetsThePuzzleMeasures) {
#ifdef KELVARA_UNDER_ASAN
    GTEST_SKIP() << "thousands of replays; the ordinary build runs this check";
#endif
    const StageTable table(std::string(KELVARA_SOURCE_ASSETS) + "/..");
    StageRun::Options base;
    base.assetDir = KELVARA_SOURCE_ASSETS;
    for (const auto& m : table.measures(base, 8)) {
        for (const auto& f : m.failures()) ADD_FAILURE() << "stage " << m.stage << ": " << f;
    }
}
