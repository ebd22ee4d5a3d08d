#include "game/ui/Toast.hpp"

#include "engine/ui/Text.hpp"
#include "game/ui/ToastPrefab.hpp"

namespace {
constexpr double SECONDS_PER_CHARACTER = 0.1;
constexpr double SHORTEST = 2;
constexpr double LONGEST = 5;

// The length in 16-bit text units, as the phone's strings count it.
size_t Utf16Length(const std::string& text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        units += bytes == 4 ? 2 : 1;
        i += bytes;
    }
    return units;
}
}  // namespace

void Toast::ShowDialog() {
    ToastPrefab::Instance()->ShowDialog(std::static_pointer_cast<Toast>(shared_from_this()));
}

void Toast::Close() {
    if (ToastPrefab::IsAwake()) ToastPrefab::Instance()->Close();  // no toast view is built only to close it
}

double Toast::Duration(float fixTime, const std::string& content) {
    if (fixTime != 0) return fixTime;
    const double d = SECONDS_PER_CHARACTER * static_cast<double>(Utf16Length(content));
    if (d <= SHORTEST) return SHORTEST;
    if (d >= LONGEST) return LONGEST;
    return d;
}

void ToastPrefab::Prepare() {
    StopAllRoutines();
    if (engine::Text* text = textContent.Get()) text->text = data->content;
}

void ToastPrefab::Init() { StartRoutine(HideLater(Toast::Duration(data->fixTime, data->content))); }

engine::Routine ToastPrefab::HideLater(double seconds) {
    co_await engine::Wait(seconds);
    Close();
}
