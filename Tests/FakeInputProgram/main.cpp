// vexokesra-fake-input STEP…: a pointer and a keyboard of KWin's seat for the session tests, through
// KWin's org_kde_kwin_fake_input (the Wayland compositor's own input, as a person's would be). KWin
// offers the interface only to a program whose desktop entry names it under
// X-KDE-Wayland-Interfaces (the session writes one with this program's path).
//
// Steps, run in order, each waited for before the next (a round trip to the compositor):
//   move X Y          the pointer to (X, Y) of the compositor's space
//   click BUTTON [N]  N presses and releases of BUTTON (1 left, 2 middle, 3 right), 1 ms apart
//   press BUTTON / release BUTTON
//   key CODE          a press and release of the evdev key CODE (1 Escape)
//   scroll N          N turns of the wheel down (up where N is negative)
//   wait MS           a pause
// Exits 0 when every step went through, 1 when the interface is not offered (or KWin refused the
// program), 2 on a bad step.
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "fake-input-client-protocol.h"

namespace {

struct Globals {
    org_kde_kwin_fake_input* fakeInput = nullptr;
};

void announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
        globals->fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, version < 4 ? version : 4));
    }
}

void removed(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener{announced, removed};

/// evdev's button code of a button numbered as X numbers them.
std::uint32_t evdevButton(int button) {
    switch (button) {
        case 2:
            return 0x112;  // BTN_MIDDLE
        case 3:
            return 0x111;  // BTN_RIGHT
        default:
            return 0x110;  // BTN_LEFT
    }
}

}  // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "vexokesra-fake-input: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.fakeInput) {
        std::fprintf(stderr, "vexokesra-fake-input: org_kde_kwin_fake_input is not offered\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(globals.fakeInput, "vexokesra-fake-input", "session tests");
    const auto step = [&] { return wl_display_roundtrip(display) >= 0; };
    for (int at = 1; at < argc; ++at) {
        const std::string word = argv[at];
        const auto number = [&](int fallback) {
            return at + 1 < argc && std::isdigit(static_cast<unsigned char>(argv[at + 1][0])) ? std::atoi(argv[++at])
                                                                                              : fallback;
        };
        if (word == "move" && at + 2 < argc) {
            const int x = std::atoi(argv[++at]);
            const int y = std::atoi(argv[++at]);
            org_kde_kwin_fake_input_pointer_motion_absolute(globals.fakeInput, wl_fixed_from_int(x),
                                                            wl_fixed_from_int(y));
        } else if (word == "click") {
            const std::uint32_t button = evdevButton(number(1));
            const int count = number(1);
            for (int i = 0; i < count; ++i) {
                org_kde_kwin_fake_input_button(globals.fakeInput, button, WL_POINTER_BUTTON_STATE_PRESSED);
                if (!step()) return 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                org_kde_kwin_fake_input_button(globals.fakeInput, button, WL_POINTER_BUTTON_STATE_RELEASED);
                if (!step()) return 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } else if (word == "press" || word == "release") {
            org_kde_kwin_fake_input_button(
                globals.fakeInput, evdevButton(number(1)),
                word == "press" ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (word == "key" && at + 1 < argc) {
            const auto code = static_cast<std::uint32_t>(std::atoi(argv[++at]));
            org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, code, WL_KEYBOARD_KEY_STATE_PRESSED);
            if (!step()) return 1;
            org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, code, WL_KEYBOARD_KEY_STATE_RELEASED);
        } else if (word == "scroll" && at + 1 < argc) {
            // A turn of a wheel is 10 in the axis' units, as libinput reports one.
            org_kde_kwin_fake_input_axis(globals.fakeInput, WL_POINTER_AXIS_VERTICAL_SCROLL,
                                         wl_fixed_from_int(10 * std::atoi(argv[++at])));
        } else if (word == "wait" && at + 1 < argc) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[++at])));
        } else {
            std::fprintf(stderr, "vexokesra-fake-input: bad step \"%s\"\n", word.c_str());
            return 2;
        }
        if (!step()) return 1;
    }
    org_kde_kwin_fake_input_destroy(globals.fakeInput);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
