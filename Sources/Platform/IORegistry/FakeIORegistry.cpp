/*
 * Answers registry queries from scripted tables. Both copy calls go through answer, which counts
 * the query under its key, fails it when that key is marked failing, and otherwise returns the
 * scripted services or an empty list. Class and name queries share one counter map and one failure
 * set.
 */
#include "Platform/IORegistry/FakeIORegistry.hpp"

namespace vexo::platform {

void FakeIORegistry::setServicesOfClass(const std::string& className, std::vector<Service> services) {
    byClass_[className] = std::move(services);
}

void FakeIORegistry::setServicesNamed(const std::string& name, std::vector<Service> services) {
    byName_[name] = std::move(services);
}

void FakeIORegistry::failQueries(const std::string& classOrName) {
    failing_[classOrName] = true;
}

std::optional<std::vector<IORegistry::Service>> FakeIORegistry::answer(
    const std::map<std::string, std::vector<Service>, std::less<>>& table, std::string_view key) const {
    // The count map is mutable so that const queries can record themselves; std::less<> allows
    // lookups by string_view.
    const auto counted = queries_.find(key);
    if (counted == queries_.end()) {
        queries_.emplace(std::string(key), 1);
    } else {
        ++counted->second;
    }
    // Failure is checked before the table, so a key that is both scripted and failing still fails.
    if (failing_.find(key) != failing_.end()) return std::nullopt;
    const auto it = table.find(key);
    if (it == table.end()) return std::vector<Service>{};
    return it->second;
}

std::optional<std::vector<IORegistry::Service>> FakeIORegistry::copyMatchingServices(std::string_view className) const {
    return answer(byClass_, className);
}

std::optional<std::vector<IORegistry::Service>> FakeIORegistry::copyServicesNamed(std::string_view name) const {
    return answer(byName_, name);
}

int FakeIORegistry::queryCount(std::string_view classOrName) const {
    const auto it = queries_.find(classOrName);
    return it == queries_.end() ? 0 : it->second;
}

}  // namespace vexo::platform
