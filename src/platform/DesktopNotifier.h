#pragma once
// The desktop's notifier. There is no remote-notification service on the desktop: a
// subscription yields a device token that is random per installation and kept in a file
// beside the save ("push-token.txt"), and no notification ever arrives. Headless runs derive
// a fresh installation's token from the run's seed, so identical runs send identical requests.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Notifier.h"

namespace rt {

class DesktopNotifier : public Notifier {
  public:
    static constexpr const char* kTokenFile = "push-token.txt";
    static constexpr int kTokenBytes = 32;  ///< the token is twice as many hex digits
    /// A larger token file is unreadable (and replaced): the token and a line break.
    static constexpr std::size_t kMaxTokenFile = 4096;

    std::vector<std::string> supportedStyles() const override;
    void subscribe(const std::vector<std::string>& styles) override;
    /// The token of this installation, made and stored on first use ("" when it cannot be
    /// stored: no token is handed out that would change at every start).
    static std::string installationToken(std::string& err);

  private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  ///< expires with the notifier
};

}  // namespace rt
