#include "VexoKesraApp/Shell/CanberraAlertSoundPlayer.hpp"

#include <string>

#include "VexoKesraApp/Shell/KesraSoundTheme.hpp"
#include "VexoKesraApp/ViewModels/SerialWorkerThread.hpp"

#if VEXO_HAVE_CANBERRA
#include <canberra.h>
#endif

namespace vexo {

struct CanberraAlertSoundPlayer::Context {
#if VEXO_HAVE_CANBERRA
    struct Handle {
        ca_context* pointer = nullptr;
        ~Handle() { reset(); }
        void reset() {
            if (pointer != nullptr) ca_context_destroy(pointer);
            pointer = nullptr;
        }
    };
    // Touched only on the worker's thread.
    Handle handle;

    bool open() {
        if (handle.pointer != nullptr) return true;
        if (ca_context_create(&handle.pointer) != CA_SUCCESS) {
            handle.pointer = nullptr;
            return false;
        }
        ca_context_change_props(handle.pointer, CA_PROP_APPLICATION_NAME, "VexoKesra", CA_PROP_APPLICATION_ID,
                                "com.morvane.vexokesra", nullptr);
        if (ca_context_open(handle.pointer) != CA_SUCCESS) {
            handle.reset();
            return false;
        }
        return true;
    }
#endif
    // Last: destroyed first, so a running job finishes before the context goes.
    SerialWorkerThread worker;
};

CanberraAlertSoundPlayer::CanberraAlertSoundPlayer() : context_(std::make_unique<Context>()) {}

CanberraAlertSoundPlayer::~CanberraAlertSoundPlayer() = default;

void CanberraAlertSoundPlayer::play(std::string_view systemSoundName) {
    const auto event = KesraSoundTheme::eventName(systemSoundName);
    if (!event) return;
#if VEXO_HAVE_CANBERRA
    // Opening the device and the theme's file takes a moment: never on the caller's thread.
    Context* context = context_.get();
    context_->worker.run([context, eventID = std::string(*event)] {
        if (!context->open()) return;
        // An event the theme lacks ends here without a sound.
        ca_context_play(context->handle.pointer, 0, CA_PROP_EVENT_ID, eventID.c_str(), CA_PROP_EVENT_DESCRIPTION,
                        "VexoKesra alert", nullptr);
    });
#endif
}

}  // namespace vexo
