#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <sdbus-c++/sdbus-c++.h>

namespace vexo {

/// A stand-in for logind's manager object on the test run's private session bus, answering
/// ListInhibitors with the given rows until it goes out of scope.
class LogindStandIn {
public:
    using Row = sdbus::Struct<std::string, std::string, std::string, std::string, std::uint32_t, std::uint32_t>;

    /// Empty when the bus name cannot be owned (`failure` says why).
    static std::unique_ptr<LogindStandIn> start(std::vector<Row> inhibitors, std::string& failure) {
        auto standIn = std::unique_ptr<LogindStandIn>(new LogindStandIn);
        try {
            standIn->connection_ = sdbus::createSessionBusConnection("org.freedesktop.login1");
        } catch (const sdbus::Error& error) {
            failure = error.what();
            return nullptr;
        }
        standIn->manager_ = sdbus::createObject(*standIn->connection_, "/org/freedesktop/login1");
        standIn->manager_->registerMethod("ListInhibitors")
            .onInterface("org.freedesktop.login1.Manager")
            .implementedAs([rows = std::move(inhibitors)] { return rows; });
        standIn->manager_->finishRegistration();
        standIn->connection_->enterEventLoopAsync();
        return standIn;
    }
    ~LogindStandIn() { connection_->leaveEventLoop(); }
    LogindStandIn(const LogindStandIn&) = delete;
    LogindStandIn& operator=(const LogindStandIn&) = delete;

private:
    LogindStandIn() = default;

    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IObject> manager_;
};

}  // namespace vexo
