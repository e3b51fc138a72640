#pragma once

#include <functional>
#include <string>

namespace vexo::platform {

/// Notifications between processes of the same user session: a name and an optional text
/// object (empty when there is none), delivered to every observer of that name in any process.
class DistributedNotificationCenter {
public:
    /// Receives the name and object of each delivered notification, on the center's own
    /// delivery thread.
    using Handler = std::function<void(const std::string& name, const std::string& object)>;

    /// Keeps an observer registered while it lives. Cancelling (or destroying) it stops further
    /// deliveries; it may be done from inside the observer's own handler. Move-only.
    class Observation {
    public:
        Observation() = default;
        explicit Observation(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
        ~Observation() { cancel(); }
        Observation(Observation&& other) noexcept : cancel_(std::move(other.cancel_)) { other.cancel_ = nullptr; }
        Observation& operator=(Observation&& other) noexcept {
            if (this != &other) {
                cancel();
                cancel_ = std::move(other.cancel_);
                other.cancel_ = nullptr;
            }
            return *this;
        }
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;

        void cancel() {
            if (auto cancel = std::move(cancel_)) {
                cancel_ = nullptr;
                cancel();
            }
        }
        bool isActive() const { return static_cast<bool>(cancel_); }

    private:
        std::function<void()> cancel_;
    };

    virtual ~DistributedNotificationCenter() = default;

    /// Posts at once; without a way to reach other processes this does nothing.
    virtual void post(const std::string& name, const std::string& object) = 0;
    /// Observes every notification called `name`, from any process.
    [[nodiscard]] virtual Observation addObserver(const std::string& name, Handler handler) = 0;
};

}  // namespace vexo::platform
