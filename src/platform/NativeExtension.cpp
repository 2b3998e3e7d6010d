#include "platform/NativeExtension.h"

namespace rt {

std::unique_ptr<NativeExtension> NativeExtension::create(const std::string&) { return nullptr; }

}  // namespace rt
