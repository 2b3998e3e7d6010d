#pragma once
// Device services other than display, sound, store and HTTP. Each has a desktop and a
// headless implementation chosen by the runtime; headless ones record what was asked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

struct DeviceInfo {
    std::string manufacturer = "Kelvara Desktop";
    std::string os = "Linux";                   ///< operating system name
    int screenWidth = 640, screenHeight = 960;  ///< screen resolution in pixels
};

class Browser {
  public:
    virtual ~Browser() = default;
    /// Opens an http or https address in the system browser (never through a shell). True
    /// when an opener program was started with it.
    virtual bool open(const std::string& url) = 0;
    std::vector<std::string> opened;  ///< every address asked for, in order
    /// The system browser is the command in $BROWSER when it is set (its first entry when
    /// it lists several, split at ':'; a "%s" in it stands for the address, else the address
    /// is its last argument), else xdg-open. Headless runs start nothing unless $BROWSER is
    /// set: they only record.
    static std::unique_ptr<Browser> create(bool headless);
};

}  // namespace rt
