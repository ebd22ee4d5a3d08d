#include "game/ui/SaveProblemNotice.hpp"

#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/ui/Toast.hpp"

namespace {
bool gShown = false;
}

void SaveProblemNotice::Listen(engine::Runtime& runtime) {
    engine::Prefs::SetProblemListener([&runtime](const std::string&) { runtime.dispatcher().Enqueue(&Show); });
}

void SaveProblemNotice::StopListening() { engine::Prefs::SetProblemListener(nullptr); }

void SaveProblemNotice::Show() {
    if (gShown) return;
    gShown = true;
    std::make_shared<Toast>(TEXT, 0)->Show();
}

void SaveProblemNotice::ResetClassState() { gShown = false; }
