#pragma once
// The developer scene: loads a stage sheet made in a spreadsheet (a CSV file in Shift_JIS)
// and plays it as stage 1 for the rest of the run. Registered with the scene controller and
// reached from no other screen.
#include <memory>
#include <string>

#include "platform/FileDialog.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "system/IFScene.h"

class Main;

class TestScene : public rt::MovieClip, public IFScene {
  public:
    /// Wires the two buttons and the dialog's answer; takes up the sheet of an earlier visit.
    TestScene();
    ~TestScene() override;
    static const SceneClass& sceneClass();

    Main* main = nullptr;

    // Editor children.
    rt::DisplayObjectPtr select_btn;          ///< opens the file dialog
    rt::DisplayObjectPtr start_btn;           ///< plays the loaded sheet as stage 1
    std::shared_ptr<rt::TextField> err1;      ///< the message text
    std::shared_ptr<rt::TextField> test_txt;  ///< receives the sheet text before it is parsed

    std::string up_csv;   ///< sheet text of the last chosen file, lines ended by "\r"; "" none
    std::string up_name;  ///< name of the last chosen file
    rt::FileFilter fileFilter{"CSV", "*.csv"};  ///< the dialog's type filter
    std::unique_ptr<rt::FileDialog> fileDialog;

    /// Opens the file-open dialog.
    void _select_btn();
    /// Puts the sheet in place of stage 1 and switches to the game scene.
    void _start_btn();
    /// The dialog's answer: reads the chosen file into up_csv and names it in err1. A file
    /// that cannot be read changes nothing and is reported on standard error.
    void _fileSelected(const std::string& path);

    /// The sheet text of a CSV text: the part before the first blank line, split into lines
    /// at CR LF, the first (header) line dropped, each other line ended by "\r".
    static std::string csvToSheetText(const std::string& csv);

    // The scene protocol: the screen has nothing to start, stop or pause.
    void _start() override {}
    void play_loop() override {}
    void _remove() override {}
    void _delete() override {}
    void _taiki() override {}
    void _fukki() override {}
    void _chudan() override {}
    void _active() override {}

  private:
    rt::ListenerId selectClick_ = 0, startClick_ = 0;
};
