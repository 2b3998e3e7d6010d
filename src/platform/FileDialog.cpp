/*
 * Asks for one file and delivers the answer through the runtime's queue. browse stores the
 * callback and calls the subclass's show, which must lead to one finish; finish posts a task that
 * frees the dialog for the next browse and runs the callback. The desktop variant starts an
 * external program with its output on a pipe and polls it from a timer, while the headless variant
 * answers at once from an environment variable.
 */
#include "platform/FileDialog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/Runtime.h"
#include "platform/Timer.h"

extern char** environ;

namespace rt {

bool FileDialog::browse(const std::string& title, const FileFilter& filter, Result done) {
    if (showing_) return false;
    // Set before show, which may call finish straight away; the flag falls only when the posted
    // task runs.
    showing_ = true;
    done_ = std::move(done);
    lastTitle = title;
    lastFilter = filter;
    show(title, filter);
    return true;
}

void FileDialog::finish(const std::string& path) {
    // The task may run after this dialog is gone. alive_ dies with the dialog, so a failed lock
    // means that `this` must not be touched.
    Runtime::get().post([this, alive = std::weak_ptr<int>(alive_), path] {
        if (!alive.lock()) return;
        showing_ = false;
        // The callback is moved to a local first, so it can call browse again, or destroy the
        // dialog, without overwriting or freeing the function that is running.
        Result done = std::move(done_);
        done_ = nullptr;
        if (done) done(path);  // may destroy this dialog: nothing touches it after
    });
}

std::string FileDialog::scriptedFile() {
    const char* v = std::getenv(SCRIPTED_FILE_ENV);
    return v ? std::string(v) : std::string();
}

namespace {

/// How often a running dialog program is asked whether it has answered, ms.
constexpr double kPollMs = 100;
/// Exit status of the dialog programs when the user cancels.
constexpr int kCancelStatus = 1;

/// Full path of an executable of this name on $PATH ("" when there is none).
std::string onPath(const std::string& prog) {
    const char* p = std::getenv("PATH");
    // Without PATH the two usual folders are searched.
    std::stringstream dirs(p ? p : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::string full = dir + "/" + prog;
        if (access(full.c_str(), X_OK) == 0) return full;
    }
    return "";
}

/// The first dialog program installed: zenity, yad, kdialog (kdialog first on KDE).
std::string dialogProgram(std::string& name) {
    // Order is preference: the first one found wins, and its bare name goes out through `name`
    // because dialogArgs picks the option syntax by it.
    std::vector<std::string> order = {"zenity", "yad", "kdialog"};
    const char* desk = std::getenv("XDG_CURRENT_DESKTOP");
    if (desk && std::strstr(desk, "KDE")) order = {"kdialog", "zenity", "yad"};
    for (const auto& n : order) {
        std::string full = onPath(n);
        if (!full.empty()) {
            name = n;
            return full;
        }
    }
    return "";
}

/// The program's arguments: a single-file open dialog with the title and the filter.
std::vector<std::string> dialogArgs(const std::string& name, const std::string& title,
                                    const FileFilter& f) {
    // kdialog takes the start folder before the filter and wants the pattern first: "*.csv|CSV",
    // where the other two get "CSV | *.csv".
    if (name == "kdialog") {
        char cwd[4096];
        std::string start = getcwd(cwd, sizeof cwd) ? cwd : ".";
        return {
            name, "--title", title, "--getopenfilename", start, f.pattern + "|" + f.description};
    }
    const std::string filter = "--file-filter=" + f.description + " | " + f.pattern;
    if (name == "yad") return {name, "--file", "--title=" + title, filter};
    return {name, "--file-selection", "--title=" + title, filter};
}

// Runs the dialog as a child process. pid_ and fd_ are set together by spawn and reset together by
// poll once the child has ended, so -1 means nothing is running.
class DesktopFileDialog : public FileDialog {
  public:
    ~DesktopFileDialog() override {
        // The timer's callback holds a plain `this`, so it stops before anything else is torn
        // down.
        poll_.stop();
        if (fd_ >= 0) close(fd_);
        if (pid_ > 0) {
            // The screen that asked is gone: close the dialog and reap it off the main thread.
            kill(pid_, SIGTERM);
            // The thread outlives this object and so works on its own copy of the pid; without the
            // wait the ended child would stay a zombie.
            pid_t pid = pid_;
            std::thread([pid] {
                int status = 0;
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        }
    }

  protected:
    void show(const std::string& title, const FileFilter& filter) override {
        std::string name;
        const std::string prog = dialogProgram(name);
        if (prog.empty()) {
            const std::string scripted = scriptedFile();
            if (scripted.empty())
                std::cerr << "kelvara: no file dialog program (zenity, yad or kdialog) is "
                             "installed; set "
                          << SCRIPTED_FILE_ENV << " to the file to open\n";
            finish(scripted);
            return;
        }
        if (!spawn(prog, dialogArgs(name, title, filter))) {
            finish("");
            return;
        }
        name_ = name;
        // Output of an earlier run must not lead the new answer.
        out_.clear();
        poll_.onTimer = [this] { poll(); };
        poll_.start();
    }

  private:
    Timer poll_{kPollMs};
    pid_t pid_ = -1;
    int fd_ = -1;  ///< read end of the program's standard output
    std::string name_;
    std::string out_;

    bool spawn(const std::string& prog, const std::vector<std::string>& args) {
        int fds[2];
        // Close-on-exec keeps both pipe ends out of the started program; the duplicate made on
        // descriptor 1 below lacks the flag and stays open as its output.
        if (pipe2(fds, O_CLOEXEC) != 0) {
            std::cerr << "kelvara: cannot open the file dialog: " << std::strerror(errno) << "\n";
            return false;
        }
        // argv needs writable, null-terminated pointers, so they point into this copy, which has
        // to live until posix_spawn returns.
        std::vector<std::string> own = args;
        std::vector<char*> argv;
        for (auto& a : own) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        // The arguments go straight to the program: no shell ever sees the title or filter.
        pid_t pid = 0;
        int rc = posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        // The child has its own copy of the write end; while this one stayed open, reads could
        // never report the end of the output.
        close(fds[1]);
        // posix_spawn returns the error number itself, so the message uses rc and not errno.
        if (rc != 0) {
            close(fds[0]);
            std::cerr << "kelvara: cannot start " << prog << ": " << std::strerror(rc) << "\n";
            return false;
        }
        // Non-blocking, so that drain returns when the pipe is empty instead of stalling the tick
        // until the user answers.
        fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        pid_ = pid;
        fd_ = fds[0];
        return true;
    }

    void drain() {
        char buf[1024];
        for (;;) {
            ssize_t n = read(fd_, buf, sizeof buf);
            if (n > 0) {
                out_.append(buf, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            return;  // nothing more for now (EAGAIN) or the end of the output
        }
    }

    void poll() {
        // Emptying the pipe on every poll also keeps the program from blocking on a full one.
        drain();
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR)) return;  // still up
        // The program may have written between the first drain and its exit; now that it has
        // ended, this read gets the rest.
        drain();
        poll_.stop();
        close(fd_);
        fd_ = -1;
        pid_ = -1;
        std::string path;
        // Only exit status 0 yields a path, the first line of the output: "/tmp/a.csv\n" gives
        // "/tmp/a.csv". A cancel leaves the path empty without a message; any other ending, a
        // failed wait included, is logged and also answers "".
        if (r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            path = out_.substr(0, out_.find('\n'));
            while (!path.empty() && (path.back() == '\r' || path.back() == '\n')) path.pop_back();
        } else if (!(r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == kCancelStatus)) {
            std::cerr << "kelvara: the file dialog (" << name_ << ") failed";
            if (r > 0 && WIFEXITED(status))
                std::cerr << " with exit status " << WEXITSTATUS(status);
            if (r > 0 && WIFSIGNALED(status)) std::cerr << " on signal " << WTERMSIG(status);
            std::cerr << "\n";
        }
        // Comes last, with the process state already reset, so the next browse can start a new
        // program.
        finish(path);
    }
};

// Never opens a window: the answer is ready inside show, yet still reaches the callback later
// through finish.
class HeadlessFileDialog : public FileDialog {
  protected:
    void show(const std::string&, const FileFilter&) override {
        const std::string scripted = scriptedFile();
        if (scripted.empty())
            std::cerr << "kelvara: no file chosen: a run without a window takes the file from "
                      << SCRIPTED_FILE_ENV << "\n";
        finish(scripted);
    }
};

}  // namespace

std::unique_ptr<FileDialog> FileDialog::create() {
    return create(Runtime::get().config().headless);
}

std::unique_ptr<FileDialog> FileDialog::create(bool headless) {
    if (headless) return std::make_unique<HeadlessFileDialog>();
    return std::make_unique<DesktopFileDialog>();
}

}  // namespace rt
