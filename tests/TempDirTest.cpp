// The tests' temporary folder: made fresh, gone with its owner, and never a folder it did not
// make.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "TempDir.h"

namespace fs = std::filesystem;

TEST(TempDir, MakesAFreshFolderAndRemovesOnlyThat) {
    std::string kept;
    {
        TempDir a, b;
        EXPECT_NE(a.path, b.path);
        EXPECT_TRUE(fs::is_directory(a.path));
        std::ofstream(a.path + "/f") << "x";
        kept = a.path;
    }
    EXPECT_FALSE(fs::exists(kept));
    // A folder that cannot be made is an error, not a fall-back to /tmp.
    EXPECT_THROW(TempDir("no-such-folder/kelvara"), std::runtime_error);
    EXPECT_TRUE(fs::is_directory("/tmp"));
}
