// The picture cache: one shared picture per name, slots bounded per cache.
#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "lib/BitmapDataMaster.h"

namespace {

TEST(BitmapDataMasterTest, OneSharedPicturePerName) {
    TestRuntime rt;
    BitmapDataMaster bm;
    auto& lib = rt->library();
    struct Case {
        // A pointer to member lets one loop drive the four getters, which therefore must share
        // this signature.
        rt::BitmapDataPtr (BitmapDataMaster::*get)(int);
        const char* letter;
        int n;
    } cases[] = {{&BitmapDataMaster::getGmicBitmapdata, "G", 1},
                 {&BitmapDataMaster::getGmicBitmapdataLast, "L", 1},
                 {&BitmapDataMaster::getOniBitmapdata, "O", 1},
                 {&BitmapDataMaster::getDokuBitmapdata, "D", 1}};
    for (const auto& c : cases) {
        const std::string name = c.letter + std::to_string(c.n);
        // Checked first, so that a null result below points to the cache and not to missing
        // artwork.
        ASSERT_TRUE(lib.hasPicture(name)) << "the library has no picture " << name;
        auto first = (bm.*c.get)(c.n);
        ASSERT_NE(first, nullptr) << name;
        EXPECT_EQ(first->name, name);
        // Shared pointers compare by address, so an equal copy of the picture would fail here.
        EXPECT_EQ((bm.*c.get)(c.n), first) << name;
    }
    EXPECT_EQ(bm.getGmicBitmapdata(1), bm.GmicDataArr[1]);
    // Outside the slots there is no picture.
    EXPECT_EQ(bm.getGmicBitmapdata(27), nullptr);
    // Too large and negative numbers must give null without touching the slot array.
    EXPECT_EQ(bm.getOniBitmapdata(5), nullptr);
    EXPECT_EQ(bm.getDokuBitmapdata(-1), nullptr);
}

}  // namespace
