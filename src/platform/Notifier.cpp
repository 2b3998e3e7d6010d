/*
 * Makes notifiers through a replaceable static hook and lists the default styles.
 */
#include "platform/Notifier.h"

#include "platform/DesktopNotifier.h"

namespace rt {

std::vector<std::string> Notifier::defaultStyles() { return {"alert", "badge", "sound"}; }

std::function<std::unique_ptr<Notifier>()> Notifier::factory;

std::unique_ptr<Notifier> Notifier::create() {
    // A null from the factory is returned as is, without falling back.
    if (factory) return factory();
    return std::make_unique<DesktopNotifier>();
}

}  // namespace rt
