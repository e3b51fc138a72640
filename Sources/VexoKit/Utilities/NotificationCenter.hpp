#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vexo {

/// One posted notification: its name and an optional object.
struct Notification {
    std::string name;
    std::any object;
};

/// The process-local notification center: observers register for a name and are called
/// synchronously, on the posting thread, for every notification of that name, in the order
/// they registered. Posting and observing are safe from any thread; no lock is held while an
/// observer runs, so an observer may post, add or cancel observations itself.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    /// Keeps an observer registered while it lives; cancelling (or destroying) it guarantees
    /// that no post begun afterwards calls the observer. Move-only.
    class Observation {
    public:
        Observation() = default;
        ~Observation() { cancel(); }
        Observation(Observation&& other) noexcept;
        Observation& operator=(Observation&& other) noexcept;
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;

        void cancel();
        bool isActive() const;

    private:
        friend class NotificationCenter;
        struct Entry;
        std::shared_ptr<Entry> entry_;
    };

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    /// The process's default center.
    static NotificationCenter& defaultCenter();

    [[nodiscard]] Observation addObserver(std::string name, Handler handler);
    void post(std::string_view name, std::any object = {}) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace vexo
