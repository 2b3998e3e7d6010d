/*
 * Turns three command-line options into a prepared launch of the game. Each option's handler
 * checks its value and keeps it only when it is good; otherwise it returns false with a message in
 * err. start() then acts on what was kept, so it has to run after the handlers and needs a Main
 * whose pro and sceneController exist.
 */
#include "game/StageLauncher.h"

#include "common/MyUtil.h"
#include "common/StageSheetError.h"
#include "game/Main.h"
#include "game/SlideScene.h"
#include "lib/Pro.h"
#include "platform/FileRead.h"
#include "system/SceneController.h"

void StageLauncher::addOptions(rt::AppOptions& opts) {
    opts.extras.push_back({"stage", true, "start the game on stage N (1..54) instead of the title",
                           [this](const std::string& v, std::string& err) {
                               // Receives the number of characters stoi consumed: "12x" gives 2
                               // against a length of 3, so the value is refused instead of passing
                               // as 12.
                               std::size_t used = 0;
                               int n = 0;
                               try {
                                   n = std::stoi(v, &used);
                               } catch (...) {
                                   // An empty value still matches v.size() here, both being 0, but
                                   // n is also 0 and fails the range test.
                                   used = 0;
                               }
                               if (used != v.size() || n < 1 || n > 54) {
                                   err =
                                       "--stage takes a stage number from 1 to 54, not '" + v + "'";
                                   return false;
                               }
                               stage = n;
                               return true;
                           }});
    opts.extras.push_back({"sheet", true, "play the stage sheet in FILE (editor syntax) as stage 1",
                           [this](const std::string& v, std::string& err) {
                               std::string raw, why;
                               if (!rt::readRegularFile(v, kMaxSheetFile, raw, why)) {
                                   err = "cannot read the stage sheet '" + v + "': " + why;
                                   return false;
                               }
                               // Lines may end in CR LF, LF or CR; the sheet syntax splits at CR.
                               std::string t;
                               for (std::size_t i = 0; i < raw.size(); ++i) {
                                   // Only the CR of a CR LF pair is dropped; its LF then becomes a
                                   // CR, so "a\r\nb\nc" turns into "a\rb\rc".
                                   if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
                                       continue;
                                   t += raw[i] == '\n' ? '\r' : raw[i];
                               }
                               try {
                                   // The parsed sheet is discarded; only a throw counts here, and
                                   // start() parses the kept text again.
                                   MyUtil::checkSheetNumbers(MyUtil::textToArrayArray(t), 1);
                               } catch (const StageSheetError& e) {
                                   err = "the stage sheet '" + v + "': " + e.what();
                                   return false;
                               }
                               sheetText = t;
                               sheetPath = v;
                               return true;
                           }});
    opts.extras.push_back({"trace", true, "write one JSON line per tick to FILE",
                           [this](const std::string& v, std::string& err) {
                               if (!trace_.open(v, err)) return false;
                               tracing_ = true;
                               return true;
                           }});
}

void StageLauncher::start(Main& main) {
    if (tracing_) trace_.start();
    // A sheet wins over --stage, because stage is overwritten with 1.
    if (!sheetPath.empty()) {
        main.pro->stageArr[1] = MyUtil::textToArrayArray(sheetText);
        stage = 1;
    }
    // With stage still 0 no scene switch is requested.
    if (stage > 0) {
        main.pro->nextStage = stage;
        main.sceneController->toScene(SlideScene::sceneClass());
    }
}
