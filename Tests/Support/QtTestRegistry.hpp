#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QObject>

namespace vexo::test {

/// The Qt Test classes of one test program; each .cpp registers its own with VEXO_QT_TEST.
inline std::vector<std::function<std::unique_ptr<QObject>()>>& qtTestRegistry() {
    static std::vector<std::function<std::unique_ptr<QObject>()>> registry;
    return registry;
}

struct QtTestRegistration {
    explicit QtTestRegistration(std::function<std::unique_ptr<QObject>()> make) {
        qtTestRegistry().push_back(std::move(make));
    }
};

}  // namespace vexo::test

#define VEXO_QT_TEST(Class) \
    static const ::vexo::test::QtTestRegistration vexoQtTest##Class([] { return std::make_unique<Class>(); });
