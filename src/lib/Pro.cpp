#include "lib/Pro.h"

#include <iostream>
#include <limits>

#include "common/StageSheetError.h"
#include "game/Main.h"
#include "lib/SaveKey.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"

namespace {

/// The editor text `name` of the document: its text field child (removed once read), or the
/// library text of that name when the document has no such child. Throws AssetError when
/// neither exists.
std::string takeEditorText(Main* main, const std::string& name) {
    if (main) {
        if (auto tf = main->child<rt::TextField>(name)) {
            std::string text = tf->text;
            main->removeChild(tf.get());
            return text;
        }
    }
    return rt::Runtime::get().library().text(name);
}

/// A whole number of the text, 0 when it reads as none or as one beyond the range of int.
int toIntOr0(const std::string& s) {
    double d = 0;
    try {
        d = std::stod(s);
    } catch (...) {
        return 0;
    }
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())) return 0;
    return static_cast<int>(d);
}

}  // namespace

Pro::Pro(Main* m) : main(m) {
    stageArr.resize(stageMax);
    for (int n = 1; n < stageMax; ++n) {
        stageArr[n] =
            MyUtil::textToArrayArray(takeEditorText(main, "gim" + std::to_string(n)), ",");
        try {
            MyUtil::checkSheetNumbers(stageArr[n], n);
        } catch (const StageSheetError& e) {
            // An empty sheet is refused by the board build with its own message, so this
            // stage stays unplayable instead of converting the value.
            std::cerr << "kelvara: " << e.what() << "\n";
            stageArr[n] = StageSheet(1);
        }
    }
    titleArr = MyUtil::textToArrayArray(takeEditorText(main, "title_game"), ",");
    jouken_byou = MyUtil::textToArray(takeEditorText(main, "jouken_stage_time"), "\r");
    clearMongon = MyUtil::textToArray(takeEditorText(main, "clearMongon_text"), "\r");
    stageNewRecord.assign(stageMax, RECORD_NONE);

    // Totals only from a store set up on an earlier launch; on the first launch the
    // defaults are written after this and the totals stay 0.
    if (!main || !main->so) return;
    const rt::Value& data = main->so->data;
    if (data[SaveKey::ini].toInt() != 1) return;
    unlock_nextFlg = data[SaveKey::unLockData].toInt();
    const rt::Value& stages = data[SaveKey::stage_data];
    for (int n = 1; n < stageMax; ++n) {
        const rt::Value& rec = stages[static_cast<size_t>(n)];
        if (rec[SaveKey::stageClear_Flg].toInt() != 1) continue;
        ++clearStageCnt;
        hikariCnt += rankBars(rec[SaveKey::saisoku_time].toInt(), targetTime(n));
    }
}

int Pro::targetTime(int stage) const {
    if (stage < 1 || stage >= static_cast<int>(jouken_byou.size())) return 0;
    return toIntOr0(jouken_byou[stage]);
}

int Pro::boardRows(const StageSheet& sheet) {
    int rows = 1;
    int count = static_cast<int>(sheet.size()) - 1 - 4;  // lines beyond the four frame lines
    while (count > 5) {  // five lines per row: one wall line and four cell lines
        count -= 5;
        ++rows;
    }
    return rows;
}

int Pro::boardColumns(const StageSheet& sheet) {
    int cols = 1;
    int count = sheet.size() > 1 ? static_cast<int>(sheet[1].size()) - 1 : 0;
    while (count > 4) {  // four side slots per panel in the first wall line
        count -= 4;
        ++cols;
    }
    return cols;
}

double Pro::scaleFor(int x, int y) {
    switch (x) {
        case 1:
            return 2.5;
        case 2:
            return 1.5;
        case 3:
            return y == 4 ? 1.2 : 1.5;
        case 4:
            return 1;
        case 5:
            return y == 6 ? 0.85 : 0.9;
        case 6:
            return y == 7 ? 0.7 : 0.8;
        default:
            return 1;
    }
}

int Pro::rankBars(int t, int T) {
    if (t <= T) return 5;
    if (t <= 6 * T / 5) return 4;  // int(1.2 T)
    if (t <= 3 * T / 2) return 3;  // int(1.5 T)
    if (t <= 2 * T) return 2;
    return 1;
}

void Pro::playStageLoad() {
    if (nextStage >= 1 && nextStage < static_cast<int>(stageArr.size()))
        gimArr = &stageArr[nextStage];
    if (!gimArr) gimArr = &stageArr[0];  // no stage loaded yet: the empty slot
    panelMaxY = boardRows(*gimArr);
    panelMaxX = boardColumns(*gimArr);
    playScale = scaleFor(panelMaxX, panelMaxY);
    red_level_flg = panelMaxX * panelMaxY < RED_PANELS ? RED_OFF : RED_ON;
}

void Pro::titleStageLoad() {
    panelMaxY = 1;
    panelMaxX = 2;
    playScale = 1.5;
}
