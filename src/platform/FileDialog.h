#pragma once
// A file-open dialog for developer screens. The desktop asks a dialog program (zenity, yad
// or kdialog) when one is installed; a headless run, or a desktop without one, takes the file
// named by $KELVARA_TEST_CSV. The answer always arrives between ticks.
#include <functional>
#include <memory>
#include <string>

namespace rt {

/// A type filter: the description the dialog shows ("CSV") and the name pattern it lets
/// through ("*.csv").
struct FileFilter {
    std::string description;
    std::string pattern;
};

class FileDialog {
  public:
    /// Gets the chosen file's path, or "" when the dialog was cancelled or could not be shown.
    using Result = std::function<void(const std::string& path)>;

    /// The environment variable naming the file that a dialog without a window picks.
    static constexpr const char* SCRIPTED_FILE_ENV = "KELVARA_TEST_CSV";

    virtual ~FileDialog() = default;
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    /// Shows the dialog for one existing file. `done` runs once, between ticks, unless this
    /// dialog is destroyed first. False, and nothing happens, while an earlier one is up.
    bool browse(const std::string& title, const FileFilter& filter, Result done);
    bool showing() const { return showing_; }

    std::string lastTitle;  ///< what the last browse asked for
    FileFilter lastFilter;

    /// The desktop or the headless dialog, by the current runtime's configuration.
    static std::unique_ptr<FileDialog> create();
    static std::unique_ptr<FileDialog> create(bool headless);

  protected:
    FileDialog() = default;
    /// Starts showing; calls finish() now or later.
    virtual void show(const std::string& title, const FileFilter& filter) = 0;
    /// Hands the path to the waiting callback on the runtime's queue.
    void finish(const std::string& path);
    /// The scripted file ("" when the variable is not set).
    static std::string scriptedFile();

  private:
    bool showing_ = false;
    Result done_;
    /// Posted answers hold this weakly, so none reaches a destroyed dialog.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace rt
