#pragma once

#include <vector>

#include "VexoKesraApp/Shell/KesraNotificationServer.hpp"

namespace vexo {

/// Records every request in order.
class FakeKesraNotificationServer final : public KesraNotificationServer {
public:
    void post(const Request& request) override { posted.push_back(request); }

    std::vector<Request> posted;
};

}  // namespace vexo
