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
    std::string os = "Linux";  ///< operating system name
    int screenWidth = 640, screenHeight = 960;  ///< screen resolution in pixels
};

class Browser {
public:
    virtual ~Browser() = default;
    /// Opens an address in the system browser (never through a shell).
    virtual void open(const std::string& url) = 0;
    std::vector<std::string> opened;  ///< every address asked for, in order
    /// Desktop: xdg-open with the address as one argument; headless: only records.
    static std::unique_ptr<Browser> create(bool headless);
};

}  // namespace rt
