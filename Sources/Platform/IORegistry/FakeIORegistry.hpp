#pragma once

#include <map>
#include <string>

#include "Platform/IORegistry/IORegistry.hpp"

namespace vexo::platform {

/// Scripted registry for tests: services per class and per name; a class or name set to fail makes
/// its query fail; anything not scripted matches nothing.
class FakeIORegistry final : public IORegistry {
public:
    void setServicesOfClass(const std::string& className, std::vector<Service> services);
    void setServicesNamed(const std::string& name, std::vector<Service> services);
    void failQueries(const std::string& classOrName);

    std::optional<std::vector<Service>> copyMatchingServices(std::string_view className) const override;
    std::optional<std::vector<Service>> copyServicesNamed(std::string_view name) const override;

    /// How many queries were made, by class or name.
    int queryCount(std::string_view classOrName) const;

private:
    std::optional<std::vector<Service>> answer(const std::map<std::string, std::vector<Service>, std::less<>>& table,
                                               std::string_view key) const;

    std::map<std::string, std::vector<Service>, std::less<>> byClass_;
    std::map<std::string, std::vector<Service>, std::less<>> byName_;
    std::map<std::string, bool, std::less<>> failing_;
    mutable std::map<std::string, int, std::less<>> queries_;
};

}  // namespace vexo::platform
