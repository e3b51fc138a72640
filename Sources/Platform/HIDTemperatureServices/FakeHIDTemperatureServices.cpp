/*
 * Scripted temperature services for tests. The setters choose whether createClient succeeds and
 * what copyServices returns, and each of those two calls increments a counter that the test can
 * read back. Every member takes the one mutex, so tests can script and query while other threads
 * call in.
 */
#include "Platform/HIDTemperatureServices/FakeHIDTemperatureServices.hpp"

namespace vexo::platform {

void FakeHIDTemperatureServices::setLoadable(bool loadable) {
    std::lock_guard lock(mutex_);
    loadable_ = loadable;
}

void FakeHIDTemperatureServices::setServices(std::optional<std::vector<Service>> services) {
    std::lock_guard lock(mutex_);
    services_ = std::move(services);
}

int FakeHIDTemperatureServices::createCount() const {
    std::lock_guard lock(mutex_);
    return creates_;
}

int FakeHIDTemperatureServices::copyCount() const {
    std::lock_guard lock(mutex_);
    return copies_;
}

bool FakeHIDTemperatureServices::createClient() {
    std::lock_guard lock(mutex_);
    ++creates_;
    return loadable_;
}

std::optional<std::vector<HIDTemperatureServices::Service>> FakeHIDTemperatureServices::copyServices() {
    std::lock_guard lock(mutex_);
    ++copies_;
    return services_;
}

}  // namespace vexo::platform
