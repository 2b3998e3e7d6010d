#pragma once
// Calls into a native extension of the device by its id. The desktop has none: create
// returns nullptr for every id.
#include <memory>
#include <string>
#include <vector>

namespace rt {

class NativeExtension {
  public:
    virtual ~NativeExtension() = default;
    /// Calls the extension's function; throws std::runtime_error when the call fails.
    virtual std::string call(const std::string& function, const std::vector<std::string>& args) = 0;
    /// The extension with this id, or nullptr when the device has none.
    static std::unique_ptr<NativeExtension> create(const std::string& id);
};

}  // namespace rt
