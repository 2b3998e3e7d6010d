#include "platform/NativeExtension.h"

#include <stdexcept>

#include "platform/Http.h"
#include "platform/Runtime.h"

namespace rt {

namespace {

/// The desktop's share extension. "adid_func" sets it up ("adid_init"; the desktop has no
/// advertising id to read, so it answers "ok"); "tweet" opens the compose page with the text
/// and answers "ok", or fails when no browser could be started.
class DesktopShareExtension : public NativeExtension {
  public:
    std::string call(const std::string& function, const std::vector<std::string>& args) override {
        if (function == "adid_func") {
            if (args.size() != 1 || args[0] != "adid_init")
                throw std::runtime_error("adid_func: unknown request");
            ready_ = true;
            return "ok";
        }
        if (function == "tweet") {
            if (args.size() != 1) throw std::runtime_error("tweet: takes one text");
            if (!ready_) throw std::runtime_error("tweet: the extension was not initialised");
            const std::string url = std::string(kComposePage) + HttpRequest::escape(args[0]);
            if (!Runtime::get().browser().open(url))
                throw std::runtime_error("tweet: no browser could be started");
            return "ok";
        }
        throw std::runtime_error(std::string(kShareExtension) + " has no function " + function);
    }

  private:
    bool ready_ = false;  ///< adid_func("adid_init") was called
};

}  // namespace

std::unique_ptr<NativeExtension> NativeExtension::create(const std::string& id) {
    if (id == kShareExtension) return std::make_unique<DesktopShareExtension>();
    return nullptr;
}

}  // namespace rt
