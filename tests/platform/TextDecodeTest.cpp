/*
 * Checks a Shift-JIS decoder on byte strings in memory and on a file on disk. Undecodable bytes
 * are expected to become U+FFFD without stopping the text after them. A file read either fills the
 * text or returns false with a reason.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "platform/TextDecode.h"

namespace {

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::string utf8;
};

TEST(TextDecode, ShiftJisAsWindowsWritesIt) {
    // Some literals are split because a hex escape takes in every hex digit that follows: "\xffb"
    // would be read as one escape, not as a byte and the letter b.
    const DecodeCase cases[] = {
        {"ASCII keeps backslash and tilde", "a\\b~c,1\r\n", "a\\b~c,1\r\n"},
        {"kana and kanji", "\x82\xa0\x83\x58\x8e\x9a", "あス字"},
        {"half-width katakana", "\xb1\xdd", "ｱﾝ"},
        {"wave dash of the Windows table", "\x81\x60", "～"},
        {"NEC special row", "\x87\x40\x87\x90", "①≒"},
        {"IBM extension", "\xfa\x40", "ⅰ"},
        {"a byte that starts no character",
         "a\xff"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"a lead byte before a bad trail byte", "\x82\x20x", "\xEF\xBF\xBD x"},
        {"a lead byte cut off by the end", "ok\x82", "ok\xEF\xBF\xBD"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::decodeShiftJis(c.bytes), c.utf8) << c.what;
}

TEST(TextDecode, ReadsAFileOrSaysWhyNot) {
    const TempDir tmp("kelvara-decode");
    const std::string& dir = tmp.path;
    const std::string file = dir + "/sheet.csv";
    // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file closed before it is read.
    std::ofstream(file, std::ios::binary) << "\x83\x58\x83\x65\x81\x5b\x83\x57,\\\r\n0,~\r\n";

    std::string text, err;
    ASSERT_TRUE(rt::readShiftJisFile(file, text, err)) << err;
    EXPECT_EQ(text, "ステージ,\\\r\n0,~\r\n");

    const struct {
        std::string path;
        const char* reason;
    } bad[] = {{dir + "/missing.csv", "No such file or directory"}, {dir, "Is a directory"}};
    for (const auto& b : bad) {
        // Filled beforehand so that a failed read which cleared or partly wrote the output would
        // show.
        std::string kept = "before";
        err.clear();
        EXPECT_FALSE(rt::readShiftJisFile(b.path, kept, err)) << b.path;
        EXPECT_EQ(kept, "before") << b.path;
        EXPECT_EQ(err, b.reason) << b.path;
    }
}

}  // namespace
