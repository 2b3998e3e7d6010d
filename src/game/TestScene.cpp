/*
 * Lets a developer pick a CSV file, check it and play it as stage 1. The dialog's answer is
 * decoded and converted into the sheet text in up_csv; the start button parses that text, checks
 * its shape and then its numbers, and only then replaces the stage and switches scenes. Main's
 * test_stage carries the accepted text over to the next visit. Problems with a sheet go to
 * standard error and leave the stage data untouched.
 */
#include "game/TestScene.h"

#include <iostream>

#include "common/MyUtil.h"
#include "common/StageSheetError.h"
#include "game/LayoutAid.h"
#include "game/Main.h"
#include "game/SlideScene.h"
#include "lib/Pro.h"
#include "platform/Event.h"
#include "platform/Runtime.h"
#include "platform/TextDecode.h"
#include "system/SceneController.h"

namespace {

const char* const kPrompt = "選択してください。";
const char* const kDialogTitle = "ファイルを開く";
const char* const kFileLabel = "ファイル名：";

/// The scene's symbol, once the layout aids it places are bound to their class.
const char* sceneSymbol() {
    // The constructor calls this while preparing the argument for its MovieClip base, so the
    // binding is done before the base class starts to build the clip.
    LayoutAid::bindSymbols(rt::Runtime::get().library());
    return "TestScene";
}

/// Whether the sheet has the shape of a board: 5Y + 4 lines for Y panel rows, 4X values in
/// each line of the wall and cell bands for X panel columns. Says why not in `why`.
bool boardShape(const StageSheet& s, std::string& why) {
    // Index 0 of a sheet and of each line is not counted; lines and values are numbered from 1.
    const int lines = static_cast<int>(s.size()) - 1;
    // The lower limit also catches an empty sheet before s[1] is read, and 4 lines, which would
    // pass the remainder test with Y = 0.
    if (lines < 9 || (lines - 4) % 5 != 0) {
        why = "it has " + std::to_string(lines) +
              " lines; a board of Y panel rows needs 5Y + 4 (9, 14, 19, ...)";
        return false;
    }
    const int Y = (lines - 4) / 5;
    const int n = static_cast<int>(s[1].size()) - 1;
    if (n < 4 || n % 4 != 0) {
        why = "line 1 has " + std::to_string(n) +
              " values; a board of X panel columns needs 4X (4, 8, 12, ...)";
        return false;
    }
    for (int line = 2; line <= 5 * Y; ++line) {
        const int m = static_cast<int>(s[line].size()) - 1;
        if (m != n) {
            why = "line " + std::to_string(line) + " has " + std::to_string(m) +
                  " values; line 1 has " + std::to_string(n);
            return false;
        }
    }
    return true;
}

}  // namespace

TestScene::TestScene() : rt::MovieClip(sceneSymbol()) {
    setClassName("TestScene");
    main = Main::getInstance();
    select_btn = getChildByName("select_btn");
    start_btn = getChildByName("start_btn");
    err1 = child<rt::TextField>("err1");
    test_txt = child<rt::TextField>("test_txt");
    fileDialog = rt::FileDialog::create();
    // Plain click handlers: this screen's taps bypass the tap manager and stay for its life.
    if (start_btn)
        startClick_ =
            start_btn->addEventListener(rt::Event::CLICK, [this](rt::Event&) { _start_btn(); });
    if (select_btn)
        selectClick_ =
            select_btn->addEventListener(rt::Event::CLICK, [this](rt::Event&) { _select_btn(); });
    if (main && !main->test_stage.empty()) up_csv = main->test_stage;
    if (err1) err1->text = kPrompt;
}

// The click handlers capture this, so they must not outlive the scene.
TestScene::~TestScene() {
    if (start_btn) start_btn->removeEventListener(rt::Event::CLICK, startClick_);
    if (select_btn) select_btn->removeEventListener(rt::Event::CLICK, selectClick_);
}

const SceneClass& TestScene::sceneClass() {
    static const SceneClass c{"TestScene", [] { return std::make_shared<TestScene>(); }};
    return c;
}

void TestScene::_select_btn() {
    fileDialog->browse(kDialogTitle, fileFilter, [this](const std::string& path) {
        if (!path.empty()) _fileSelected(path);
    });
}

void TestScene::_fileSelected(const std::string& path) {
    std::string text, err;
    if (!rt::readShiftJisFile(path, text, err)) {
        std::cerr << "kelvara: cannot read the test stage file '" << path << "': " << err << "\n";
        return;
    }
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole path
    // as the name.
    up_name = path.substr(path.find_last_of('/') + 1);
    up_csv = csvToSheetText(text);
    if (err1) err1->text += std::string("\r") + kFileLabel + up_name;
}

std::string TestScene::csvToSheetText(const std::string& csv) {
    const std::string body = csv.substr(0, csv.find("\r\n\r\n"));
    std::string sheet;
    bool header = true;
    // The text "h\r\n1,2\r\n3,4\r\n\r\nnote" gives "1,2\r3,4\r". The last line has no CR LF after
    // it; end is then npos and substr simply stops at the end of the body.
    for (std::size_t from = 0;;) {
        const std::size_t end = body.find("\r\n", from);
        if (!header) sheet += body.substr(from, end - from) + "\r";
        header = false;
        if (end == std::string::npos) break;
        from = end + 2;
    }
    return sheet;
}

void TestScene::_start_btn() {
    if (!main) return;
    const StageSheet sheet = MyUtil::textToArrayArray(up_csv, ",");
    std::string why;
    // The shape test comes first because it keeps a malformed sheet from reaching the later steps;
    // both tests run before anything in main changes.
    if (!boardShape(sheet, why)) {
        // The game scene can only build a full board; stage 1 keeps the sheet it has.
        std::cerr
            << "kelvara: the test stage cannot be played: "
            << (up_csv.empty()
                    ? "the sheet is empty (no file was chosen, or its lines do not end in CR LF)"
                    : why)
            << "\n";
        return;
    }
    try {
        MyUtil::checkSheetNumbers(sheet, 1);
    } catch (const StageSheetError& e) {
        std::cerr << "kelvara: the test stage cannot be played: " << up_name << ": " << e.what()
                  << "\n";
        return;
    }
    if (test_txt) test_txt->text = up_csv;
    main->test_stage = up_csv;
    main->pro->nextStage = 1;
    // Parses back from the text field when there is one, so the field must be filled before this
    // line; without it the sheet parsed above is used.
    main->pro->stageArr[1] = test_txt ? MyUtil::textFieldToArrayArray(*test_txt, ",") : sheet;
    main->sceneController->toScene(SlideScene::sceneClass());
}
