// Every input a fuzz harness ever crashed on (tests/fuzz/regressions/<harness>/) and every
// committed seed (tests/fuzz/seeds/<harness>/) is replayed through the harness body, so a
// fault found once stays fixed in the ordinary suite and under the sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzTargets.h"

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputRunsCleanThroughItsHarness) {
    const fs::path root = fs::path(KELVARA_SOURCE_ASSETS) / ".." / "tests" / "fuzz";
    fuzz::World world;
    int replayed = 0;
    for (const auto& h : fuzz::harnesses()) {
        for (const char* kind : {"regressions", "seeds"}) {
            const fs::path dir = root / kind / h.name;
            std::error_code ec;
            if (!fs::is_directory(dir, ec)) continue;
            for (const auto& e : fs::directory_iterator(dir)) {
                if (!e.is_regular_file()) continue;
                SCOPED_TRACE(e.path().string());
                std::ifstream in(e.path(), std::ios::binary);
                std::stringstream ss;
                ss << in.rdbuf();
                const std::string bytes = ss.str();
                testing::internal::CaptureStderr();
                EXPECT_EQ(h.body(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
                testing::internal::GetCapturedStderr();
                ++replayed;
            }
        }
    }
    EXPECT_GT(replayed, 0) << "no kept inputs found under " << root;
}
