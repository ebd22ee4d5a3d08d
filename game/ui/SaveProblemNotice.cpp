/*
 * Carries a save problem from the preference store to the player: the listener only queues Show on
 * the runtime's dispatcher, and Show uses a flag in the runtime's state to drop repeats.
 */
#include "game/ui/SaveProblemNotice.hpp"

#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/ui/Toast.hpp"

namespace {
// Per run (the runtime's).
struct Shown {
    bool shown = false;
};
}  // namespace

void SaveProblemNotice::Listen(engine::Runtime& runtime) {
    engine::Prefs::SetProblemListener([&runtime](const std::string&) { runtime.dispatcher().Enqueue(&Show); });
}

void SaveProblemNotice::StopListening() { engine::Prefs::SetProblemListener(nullptr); }

void SaveProblemNotice::Show() {
    bool& shown = engine::Runtime::Current().State<Shown>().shown;
    if (shown) return;
    // `shown` is a reference, so this write reaches the stored state.
    shown = true;
    std::make_shared<Toast>(TEXT, 0)->Show();
}
