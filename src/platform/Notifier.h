#pragma once
// Remote notifications: the platform's notification styles, a subscription that yields a
// device token, and the events that follow. Every event reaches its handler between ticks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class Notifier {
  public:
    virtual ~Notifier() = default;
    /// Notification styles the platform supports ("alert", "badge", "sound"); empty when it
    /// supports none.
    virtual std::vector<std::string> supportedStyles() const = 0;
    /// Asks for a device token for these styles: a token event follows, or a status event
    /// with the reason it failed.
    virtual void subscribe(const std::vector<std::string>& styles) = 0;

    std::function<void(const std::string& token)> onToken;
    /// A notification that arrived while the app runs: its payload as text.
    std::function<void(const std::string& payload)> onNotification;
    /// The subscription's state changed: a code ("subscribed", "failed") and a detail.
    std::function<void(const std::string& code, const std::string& detail)> onStatus;

    /// The subscription options the platform uses when the app names none.
    static std::vector<std::string> defaultStyles();
    /// The notifier of this device: the desktop one (headless runs too). Tests may replace
    /// the factory.
    static std::unique_ptr<Notifier> create();
    static std::function<std::unique_ptr<Notifier>()> factory;  ///< empty: the desktop one
};

}  // namespace rt
