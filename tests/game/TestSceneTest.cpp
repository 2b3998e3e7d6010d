#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SceneFlow.h"
#include "common/MyUtil.h"
#include "game/LayoutAid.h"
#include "game/SlideScene.h"
#include "game/TestScene.h"
#include "lib/Pro.h"
#include "platform/FileDialog.h"
#include "platform/TextDecode.h"

namespace {

const std::string kPrompt = "選択してください。";
const std::string kLabel = "ファイル名：";

/// A fixture sheet's lines (as the editor texts hold them: no CR).
std::string fixtureLines(const std::string& name) {
    std::ifstream in(std::string(KELVARA_SOURCE_ASSETS) + "/../tests/fixtures/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// The sheet as a spreadsheet saves it: a Shift_JIS header, CR LF line ends, a blank line
/// and notes below it.
std::string spreadsheetCsv(const std::string& lines) {
    std::string csv = "\x83\x58\x83\x65\x81\x5b\x83\x57,\x83\x81\x83\x82\r\n";  // ステージ,メモ
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) csv += line + "\r\n";
    return csv + "\r\n\x83\x81\x83\x82,99,99\r\n";  // メモ: not part of the sheet
}

/// The same lines as the game's sheet text: each ended by "\r".
std::string sheetText(const std::string& lines) {
    std::string t;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) t += line + "\r";
    return t;
}

/// A save with stage 2 cleared, so stage 1 plays without the tutorial.
void stageTwoCleared(rt::Value& d) {
    progressSave(d, 0, 1, 1);
    d["stage_data"][2]["saisoku_time"] = 30;
    d["stage_data"][2]["stageClear_Flg"] = 1;
}

/// The game opened on the developer screen, with files written into the save folder.
struct Rig {
    SceneFlow flow{stageTwoCleared};
    TestScene* scene = nullptr;

    Rig() { scene = open(); }
    ~Rig() { unsetenv(rt::FileDialog::SCRIPTED_FILE_ENV); }

    TestScene* open() {
        flow.main->sceneController->toScene(TestScene::sceneClass());
        return flow.runUntil<TestScene>();
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = flow.rt.saveDir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    /// A press on the select button and the dialog's answer `path`.
    void choose(const std::string& path) {
        setenv(rt::FileDialog::SCRIPTED_FILE_ENV, path.c_str(), 1);
        flow.tap(scene->select_btn.get());
        flow.rt.run(1);
    }
    Pro& pro() { return *flow.main->pro; }
};

TEST(TestSceneFlow, CsvBecomesStageOneAndPlaysItToAClearOfStageOne) {
    Rig r;
    ASSERT_NE(r.scene, nullptr);
    EXPECT_EQ(r.scene->err1->text, kPrompt);
    EXPECT_EQ(r.scene->up_csv, "");

    // The layout aids: the area turned invisible still takes presses; the others are gone.
    int aids = 0;
    for (const auto& c : r.scene->children())
        if (auto* aid = dynamic_cast<LayoutAid*>(c.get())) {
            ++aids;
            EXPECT_EQ(aid->step, LayoutAid::STEP_INVISIBLE_AREA);
            EXPECT_EQ(aid->alpha, 0);
            EXPECT_EQ(r.flow.rt->hitTarget(600, 200), aid);
        }
    EXPECT_EQ(aids, 1);

    const std::string lines = fixtureLines("slide_walk_goal.txt");
    r.choose(r.write("walk.csv", spreadsheetCsv(lines)));
    EXPECT_EQ(r.scene->fileDialog->lastTitle, "ファイルを開く");
    EXPECT_EQ(r.scene->fileDialog->lastFilter.description, "CSV");
    EXPECT_EQ(r.scene->fileDialog->lastFilter.pattern, "*.csv");
    EXPECT_EQ(r.scene->err1->text, kPrompt + "\r" + kLabel + "walk.csv");
    EXPECT_EQ(r.scene->up_name, "walk.csv");
    EXPECT_EQ(r.scene->up_csv, sheetText(lines));

    r.flow.tap(r.scene->start_btn.get());
    EXPECT_EQ(r.scene->test_txt->text, sheetText(lines));
    EXPECT_EQ(r.flow.main->test_stage, sheetText(lines));
    EXPECT_EQ(r.pro().nextStage, 1);
    EXPECT_EQ(r.pro().stageArr[1], MyUtil::textToArrayArray(sheetText(lines)));
    SlideScene* game = r.flow.runUntil<SlideScene>(400);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->panelMaxX, 2);
    EXPECT_EQ(game->panelMaxY, 1);

    // The player walks to the goal by itself; the clear counts as stage 1's.
    auto so = rt::Store::getLocal("kel");
    for (int i = 0;
         i < 2000 && std::as_const(so->data)["stage_data"][1]["stageClear_Flg"].toInt() == 0; ++i)
        r.flow.rt.run(1);
    EXPECT_EQ(game->gameStat, SlideScene::STAT_CLEAR);
    EXPECT_EQ(std::as_const(so->data)["stage_data"][1]["stageClear_Flg"].toInt(), 1);
    EXPECT_GT(std::as_const(so->data)["stage_data"][1]["saisoku_time"].toInt(), -1);

    // A later visit starts from the same sheet without a file being chosen.
    r.scene = r.open();
    ASSERT_NE(r.scene, nullptr);
    EXPECT_EQ(r.scene->up_csv, sheetText(lines));
    EXPECT_EQ(r.scene->err1->text, kPrompt);
    r.pro().stageArr[1] = {};
    r.flow.tap(r.scene->start_btn.get());
    EXPECT_EQ(r.pro().stageArr[1], MyUtil::textToArrayArray(sheetText(lines)));
    EXPECT_NE(r.flow.runUntil<SlideScene>(400), nullptr);
}

TEST(TestSceneFlow, FilesInARowAndFilesThatCannotBeRead) {
    Rig r;
    ASSERT_NE(r.scene, nullptr);
    const std::string a = fixtureLines("slide_walk_goal.txt");
    const std::string b = fixtureLines("slide_fall.txt");
    r.choose(r.write("a.csv", spreadsheetCsv(a)));
    ASSERT_EQ(r.scene->up_csv, sheetText(a));

    const struct {
        std::string path;
        const char* reason;
    } bad[] = {{r.flow.rt.saveDir + "/missing.csv", "No such file or directory"},
               {r.flow.rt.saveDir, "Is a directory"},
               {r.write("fifo.csv", ""), "it is not a regular file"},
               {r.write("huge.csv", ""), "it is larger than 1 MiB"}};
    // Neither may be read: a FIFO without a writer blocks, a file past the limit is refused.
    namespace fs = std::filesystem;
    fs::remove(r.flow.rt.saveDir + "/fifo.csv");
    ASSERT_EQ(mkfifo((r.flow.rt.saveDir + "/fifo.csv").c_str(), 0600), 0);
    fs::resize_file(r.flow.rt.saveDir + "/huge.csv", rt::kMaxShiftJisFile + 1);
    for (const auto& f : bad) {
        testing::internal::CaptureStderr();
        r.choose(f.path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot read the test stage file '" + f.path + "': " + f.reason),
                  std::string::npos)
            << err;
        EXPECT_EQ(r.scene->err1->text, kPrompt + "\r" + kLabel + "a.csv") << f.path;
        EXPECT_EQ(r.scene->up_csv, sheetText(a)) << f.path;
        EXPECT_EQ(r.scene->up_name, "a.csv") << f.path;
    }

    // A second good file: both names on their own lines, its sheet replaces the first.
    r.choose(r.write("b.csv", spreadsheetCsv(b)));
    EXPECT_EQ(r.scene->err1->text, kPrompt + "\r" + kLabel + "a.csv\r" + kLabel + "b.csv");
    EXPECT_EQ(r.scene->up_csv, sheetText(b));
    EXPECT_EQ(r.scene->up_name, "b.csv");
}

TEST(TestSceneFlow, StartRefusesASheetThatIsNoBoard) {
    Rig r;
    ASSERT_NE(r.scene, nullptr);
    // The 9 lines of a 2 by 1 board, to be spoilt one way each.
    const std::string board = fixtureLines("slide_walk_goal.txt");
    std::string shortBoard = board.substr(board.find('\n') + 1);  // line 1 gone
    std::string ragged = board;
    ragged.replace(ragged.find("0,99,0,0,0,0,0,0"), 16, "0,99,0,0,0,0");
    std::string lineFeeds = "h\n" + board;
    std::string outOfRange = board;
    outOfRange.replace(outOfRange.find("0,99,0,0,0,0,0,0"), 4, "0,4294967296");
    const struct {
        const char* what;
        std::string csvBytes;  ///< loaded through the dialog; "" : nothing chosen
    } cases[] = {
        {"nothing loaded", ""},
        {"lines ended by a line feed alone", lineFeeds},
        {"a line too few", spreadsheetCsv(shortBoard)},
        {"a band line with fewer values", spreadsheetCsv(ragged)},
        {"a value past the range of a number", spreadsheetCsv(outOfRange)},
    };
    const StageSheet stage1 = r.pro().stageArr[1];
    for (const auto& c : cases) {
        if (!c.csvBytes.empty()) r.choose(r.write("bad.csv", c.csvBytes));
        testing::internal::CaptureStderr();
        r.flow.tap(r.scene->start_btn.get());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("the test stage cannot be played"), std::string::npos) << c.what;
        EXPECT_FALSE(r.flow.main->sceneController->switching()) << c.what;
        EXPECT_EQ(r.pro().stageArr[1], stage1) << c.what;
        EXPECT_EQ(r.flow.main->test_stage, "") << c.what;
    }
    // The same board unspoilt is taken.
    r.choose(r.write("good.csv", spreadsheetCsv(board)));
    r.flow.tap(r.scene->start_btn.get());
    EXPECT_TRUE(r.flow.main->sceneController->switching());
}

TEST(TestScene, CsvTextToSheetText) {
    const struct {
        const char* what;
        std::string csv;
        std::string sheet;
    } cases[] = {
        {"the first blank line ends the sheet", "h\r\n1,2\r\n3\r\n\r\n4\r\n\r\n5", "1,2\r3\r"},
        {"line feeds alone make one line, the header", "h\n1,2\n3\n\n4", ""},
        {"a header only", "h,i", ""},
        {"a blank line right after the header", "h\r\n\r\n1,2", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TestScene::csvToSheetText(c.csv), c.sheet) << c.what;
}

}  // namespace
