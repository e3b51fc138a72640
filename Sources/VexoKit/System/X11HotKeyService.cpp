/*
 * Registers global hot keys as passive key grabs on the X root window and reports each fresh press
 * through a callback. X11HotKeyService turns a Mac key code and Carbon modifier set into an X
 * keycode and modifier mask on the caller's thread. It then hands the grab or release to
 * Connection through call(), which queues the work, wakes the connection's own thread by an
 * eventfd and waits for the result. That thread alone touches the xcb connection, the grab table
 * and the release times. Between tasks it reads key events, skips auto-repeats and matches presses
 * to grabs while ignoring Caps Lock and Num Lock.
 */
#include "VexoKit/System/X11HotKeyService.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "VexoKit/System/XcbReply.hpp"

namespace vexo::platform {
namespace {

/// Mac virtual key code → Linux input event code of the key at the same position.
constexpr auto kKeyPositions = std::to_array<std::pair<std::uint32_t, std::uint8_t>>({
    {0, 30},    {1, 31},    {2, 32},    {3, 33},    {4, 35},    {5, 34},    {6, 44},    {7, 45},    {8, 46},
    {9, 47},    {10, 86},   {11, 48},   {12, 16},   {13, 17},   {14, 18},   {15, 19},   {16, 21},   {17, 20},
    {18, 2},    {19, 3},    {20, 4},    {21, 5},    {22, 7},    {23, 6},    {24, 13},   {25, 10},   {26, 8},
    {27, 12},   {28, 9},    {29, 11},   {30, 27},   {31, 24},   {32, 22},   {33, 26},   {34, 23},   {35, 25},
    {36, 28},   {37, 38},   {38, 36},   {39, 40},   {40, 37},   {41, 39},   {42, 43},   {43, 51},   {44, 53},
    {45, 49},   {46, 50},   {47, 52},   {48, 15},   {49, 57},   {50, 41},   {51, 14},   {53, 1},    {64, 187},
    {65, 83},   {67, 55},   {69, 78},   {71, 69},   {75, 98},   {76, 96},   {78, 74},   {79, 188},  {80, 189},
    {81, 117},  {82, 82},   {83, 79},   {84, 80},   {85, 81},   {86, 75},   {87, 76},   {88, 77},   {89, 71},
    {90, 190},  {91, 72},   {92, 73},   {96, 63},   {97, 64},   {98, 65},   {99, 61},   {100, 66},  {101, 67},
    {103, 87},  {105, 183}, {106, 186}, {107, 184}, {109, 68},  {111, 88},  {113, 185}, {114, 110}, {115, 102},
    {116, 104}, {117, 111}, {118, 62},  {119, 107}, {120, 60},  {121, 109}, {122, 59},  {123, 105}, {124, 106},
    {125, 108}, {126, 103},
});

/// The offset between Linux input codes and the key codes of an evdev X server.
constexpr std::uint32_t kEvdevOffset = 8;
constexpr xcb_keysym_t kNumLockSym = 0xff7f;
// The eight modifier bits of a key event's state; masking with them drops the pointer-button bits
// that the state also carries.
constexpr std::uint16_t kModifierBits = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL |
                                        XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 |
                                        XCB_MOD_MASK_5;

}  // namespace

/// The X connection and its thread. Everything that touches the connection runs on that thread;
/// other threads hand it work and wait for the answer.
class X11HotKeyService::Connection {
public:
    using Deliver = std::function<bool(HotKeyID)>;

    // Returns null when the connection fails, the screen number names no screen, or the eventfd
    // can't be made; each path releases what it had made first.
    static std::unique_ptr<Connection> open(const std::string& display, Deliver deliver) {
        int screenNumber = 0;
        xcb_connection_t* connection = xcb_connect(display.c_str(), &screenNumber);
        if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
            if (connection != nullptr) xcb_disconnect(connection);
            return nullptr;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // Steps to the screen that xcb_connect picked from the display name; with fewer screens,
        // rem reaches 0 and open fails.
        for (int index = 0; index < screenNumber && screens.rem > 0; ++index) xcb_screen_next(&screens);
        // Non-blocking, so the loop's drain read returns at once when the wake-up came from X data
        // instead of a post.
        const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (screens.rem == 0 || wake < 0) {
            if (wake >= 0) ::close(wake);
            xcb_disconnect(connection);
            return nullptr;
        }
        return std::unique_ptr<Connection>(new Connection(connection, screens.data->root, wake, std::move(deliver)));
    }

    ~Connection() {
        // The stop flag is set by a task so that only the thread writes it; the loop ends after
        // the batch holding this task.
        post([this] { stopping_ = true; });
        thread_.join();
        // After the join no other thread uses the connection, so the grabs are released directly
        // here.
        for (const auto& [ref, grab] : grabs_) ungrab(grab);
        // The ungrab requests are only buffered until flushed; without this they could be lost at
        // disconnect.
        xcb_flush(connection_);
        xcb_disconnect(connection_);
        ::close(wake_);
    }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Runs `work` on the connection's thread and returns its result.
    template <class Work>
    auto call(Work work) -> decltype(work()) {
        using Result = decltype(work());
        // Held in a shared_ptr because std::function needs a copyable callable and packaged_task
        // can only be moved.
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        auto result = task->get_future();
        post([task] { (*task)(); });
        // Blocks until the connection thread has run the work, so it must come from another
        // thread; called from that thread (e.g. from deliver), it would wait on itself.
        return result.get();
    }

    // Runs on the connection thread. Refuses when the connection is broken or this service already
    // holds the same keycode and modifiers.
    std::optional<HotKeyRef> grab(std::uint8_t keycode, std::uint16_t modifiers, HotKeyID hotKeyID) {
        if (xcb_connection_has_error(connection_) != 0) return std::nullopt;
        const bool taken = std::any_of(grabs_.begin(), grabs_.end(), [&](const auto& entry) {
            return entry.second.keycode == keycode && entry.second.modifiers == modifiers;
        });
        if (taken) return std::nullopt;

        Grab grab{keycode, modifiers, hotKeyID, {}};
        std::vector<std::pair<std::uint16_t, xcb_void_cookie_t>> requests;
        // All variants are requested before any is checked, so the checks don't each cost a
        // separate round trip.
        for (const std::uint16_t locks : lockVariants()) {
            requests.emplace_back(locks, xcb_grab_key_checked(connection_, 1, root_, modifiers | locks, keycode,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
        bool refused = false;
        for (const auto& [locks, cookie] : requests) {
            if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
                std::free(error);
                refused = true;
            } else {
                // Only granted variants are recorded, so a rollback ungrabs exactly those.
                grab.locks.push_back(locks);
            }
        }
        // All or nothing: one refused variant, e.g. held by another client, undoes the rest and
        // the whole registration fails.
        if (refused) {
            ungrab(grab);
            xcb_flush(connection_);
            return std::nullopt;
        }
        // References start at 1 and only grow, so none is reused while the connection lives.
        const HotKeyRef ref = nextRef_++;
        grabs_.emplace(ref, std::move(grab));
        return ref;
    }

    // An unknown or already released reference is ignored.
    void release(HotKeyRef ref) {
        const auto found = grabs_.find(ref);
        if (found == grabs_.end()) return;
        ungrab(found->second);
        xcb_flush(connection_);
        grabs_.erase(found);
    }

private:
    struct Grab {
        std::uint8_t keycode = 0;
        std::uint16_t modifiers = 0;
        // The value passed to deliver_ when the combination is pressed.
        HotKeyID hotKeyID;
        /// The lock-key combinations granted for it.
        std::vector<std::uint16_t> locks;
    };

    Connection(xcb_connection_t* connection, xcb_window_t root, int wake, Deliver deliver)
        : connection_(connection), root_(root), wake_(wake), deliver_(std::move(deliver)) {
        // Found before the thread starts, so the thread's first read of it already sees this
        // value.
        numLockMask_ = findNumLockMask();
        thread_ = std::thread([this] { loop(); });
    }

    // Callable from any thread: queues under the lock, then adds 1 to the eventfd counter, which
    // makes the loop's poll return; a write cut by a signal is retried.
    void post(std::function<void()> task) {
        {
            std::lock_guard guard(lock_);
            tasks_.push_back(std::move(task));
        }
        const std::uint64_t one = 1;
        while (::write(wake_, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }

    void loop() {
        while (!stopping_) {
            std::array<pollfd, 2> items{pollfd{wake_, POLLIN, 0}, pollfd{-1, POLLIN, 0}};
            // With a broken connection the descriptor stays -1, which poll ignores, so only a post
            // can end the wait.
            if (xcb_connection_has_error(connection_) == 0) items[1].fd = xcb_get_file_descriptor(connection_);
            if (::poll(items.data(), items.size(), -1) < 0 && errno != EINTR) return;
            std::uint64_t count = 0;
            // One read resets the eventfd counter to zero however many posts added to it.
            while (::read(wake_, &count, sizeof count) < 0 && errno == EINTR) {
            }
            runTasks();
            // Events are read here, and also by the tasks' request checks: handle whatever waits.
            handleEvents();
        }
    }

    // Each task runs outside the lock, so a task may post more work; tasks queued meanwhile run in
    // the same pass.
    void runTasks() {
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard guard(lock_);
                if (tasks_.empty()) return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
    }

    void handleEvents() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // Masking clears the high bit that marks events sent by another client, so those match
            // the same types.
            const auto type = event->response_type & 0x7f;
            if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
                // Press and release events share one layout.
                const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
                if (type == XCB_KEY_RELEASE) {
                    // Kept per keycode for isRepeat; the latest release overwrites the earlier
                    // one.
                    lastRelease_[key->detail] = key->time;
                } else if (!isRepeat(*key)) {
                    pressed(*key);
                }
            }
            std::free(event);
        }
    }

    /// The server repeats a held key as a release and a press with the same time stamp: that is
    /// no new press.
    bool isRepeat(const xcb_key_press_event_t& press) const {
        const auto released = lastRelease_.find(press.detail);
        return released != lastRelease_.end() && released->second == press.time;
    }

    void pressed(const xcb_key_press_event_t& press) {
        // Caps Lock and Num Lock are dropped to match the mask a grab was stored with; e.g.
        // Control with Num Lock on Mod2 gives state 0x14, masked to 0x04.
        const std::uint16_t modifiers = press.state & kModifierBits & ~(XCB_MOD_MASK_LOCK | numLockMask_);
        for (const auto& [ref, grab] : grabs_) {
            // deliver_ runs on the connection thread; its bool result goes unused here.
            if (grab.keycode == press.detail && grab.modifiers == modifiers) deliver_(grab.hotKeyID);
        }
    }

    // The set sorts and removes duplicates; with Num Lock on Mod2 the result is 0, 0x02, 0x10,
    // 0x12, so one combination takes four grabs.
    std::vector<std::uint16_t> lockVariants() const {
        std::set<std::uint16_t> variants{0, XCB_MOD_MASK_LOCK, numLockMask_,
                                         static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLockMask_)};
        return {variants.begin(), variants.end()};
    }

    void ungrab(const Grab& grab) {
        for (const std::uint16_t locks : grab.locks) {
            xcb_ungrab_key(connection_, grab.keycode, root_, static_cast<std::uint16_t>(grab.modifiers | locks));
        }
    }

    /// The modifier that Num Lock sets, from the server's keyboard and modifier maps; Mod2 when
    /// they don't say.
    std::uint16_t findNumLockMask() {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const auto first = setup->min_keycode;
        // Keycodes min through max inclusive, e.g. 8..255 gives 248.
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - first + 1);
        XcbReply<xcb_get_keyboard_mapping_reply_t> keyboard(
            xcb_get_keyboard_mapping_reply(connection_, xcb_get_keyboard_mapping(connection_, first, count), nullptr));
        XcbReply<xcb_get_modifier_mapping_reply_t> modifiers(
            xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr));
        // Also keeps the division below from dividing by zero.
        if (!keyboard || !modifiers || keyboard->keysyms_per_keycode == 0) return XCB_MOD_MASK_2;

        std::set<xcb_keycode_t> numLockKeys;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(keyboard.get());
        const int symbolCount = xcb_get_keyboard_mapping_keysyms_length(keyboard.get());
        for (int index = 0; index < symbolCount; ++index) {
            if (symbols[index] == kNumLockSym) {
                // The map holds keysyms_per_keycode symbols for each keycode from first on; e.g. 7
                // per keycode and index 540 give first + 77.
                numLockKeys.insert(static_cast<xcb_keycode_t>(first + index / keyboard->keysyms_per_keycode));
            }
        }
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
        const int perModifier = modifiers->keycodes_per_modifier;
        // Rows run Shift, Lock, Control, Mod1 to Mod5, so row n is bit 1 << n; e.g. row 4 gives
        // 0x10. The first row holding a Num Lock key wins.
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int slot = 0; slot < perModifier; ++slot) {
                if (numLockKeys.contains(codes[modifier * perModifier + slot])) {
                    return static_cast<std::uint16_t>(1U << modifier);
                }
            }
        }
        return XCB_MOD_MASK_2;
    }

    xcb_connection_t* const connection_;
    const xcb_window_t root_;
    const int wake_;
    const Deliver deliver_;
    std::uint16_t numLockMask_ = XCB_MOD_MASK_2;
    bool stopping_ = false;  // connection thread only
    std::map<HotKeyRef, Grab> grabs_;  // connection thread only
    std::map<xcb_keycode_t, xcb_timestamp_t> lastRelease_;  // connection thread only
    HotKeyRef nextRef_ = 1;  // connection thread only
    // Guards tasks_, the one container written from several threads.
    std::mutex lock_;
    std::deque<std::function<void()>> tasks_;
    std::thread thread_;
};

X11HotKeyService::X11HotKeyService(const std::optional<std::string>& display) {
    // Without a display connection_ stays null, and every registration is refused.
    if (display) connection_ = Connection::open(*display, [this](HotKeyID hotKeyID) { return deliver(hotKeyID); });
}

X11HotKeyService::~X11HotKeyService() = default;

std::optional<HotKeyService::HotKeyRef> X11HotKeyService::registerHotKey(std::uint32_t keyCode,
                                                                         std::uint32_t carbonModifiers,
                                                                         HotKeyID hotKeyID,
                                                                         const std::string& /*description*/) {
    // Both translations are static and need no connection, so they run on the caller's thread.
    const auto keycode = keycodeFor(keyCode);
    if (!connection_ || !keycode) return std::nullopt;
    const std::uint16_t modifiers = modifiersFor(carbonModifiers);
    // Capturing by reference is fine because call returns only after the lambda has run.
    return connection_->call([&] { return connection_->grab(*keycode, modifiers, hotKeyID); });
}

void X11HotKeyService::unregisterHotKey(HotKeyRef hotKey) {
    if (connection_) connection_->call([&] { connection_->release(hotKey); });
}

std::optional<std::uint8_t> X11HotKeyService::keycodeFor(std::uint32_t macKeyCode) {
    for (const auto& [mac, input] : kKeyPositions) {
        // Linear scan; the first entry {m, n} whose m matches yields n + 8.
        if (mac == macKeyCode) return static_cast<std::uint8_t>(input + kEvdevOffset);
    }
    return std::nullopt;
}

// Modifiers other than these four add nothing; e.g. Command with Shift gives 0x04 | 0x01 = 0x05.
std::uint16_t X11HotKeyService::modifiersFor(std::uint32_t carbonModifiers) {
    const Modifiers modifiers = Modifiers::of(carbonModifiers);
    std::uint16_t mask = 0;
    if (modifiers.command) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers.shift) mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers.option) mask |= XCB_MOD_MASK_1;
    if (modifiers.control) mask |= XCB_MOD_MASK_4;
    return mask;
}

}  // namespace vexo::platform
