#include "game/ui/Toast.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/RectTransform.hpp"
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
    if (engine::Text* text = textContent.Get()) {
        text->text = data->content;
        FitPanel(*text);
    }
}

// The panel widens with its text, up to the screen less a margin; a text longer than that is
// drawn smaller, so that it never runs out of its box.
void ToastPrefab::FitPanel(engine::Text& text) {
    engine::GameObject* panelObject = dialog.Get();
    auto* panel = panelObject ? panelObject->GetComponent<engine::RectTransform>() : nullptr;
    const auto* box = text.GetComponent<engine::RectTransform>();
    if (!panel || !box) return;
    if (authoredWidth_ <= 0) {
        authoredWidth_ = panel->sizeDelta.x;
        authoredFontSize_ = text.fontSize;
    }
    text.fontSize = authoredFontSize_;
    const float padding = -box->sizeDelta.x + 2 * TEXT_MARGIN;
    const float widest = engine::Renderer::REFERENCE_WIDTH - 2 * SCREEN_MARGIN;
    const float needed = text.PreferredWidth() + padding;
    panel->sizeDelta.x = std::clamp(needed, authoredWidth_, std::max(authoredWidth_, widest));
    if (needed > widest && text.PreferredWidth() > 0) {
        const float fit = (widest - padding) / text.PreferredWidth();
        text.fontSize = std::max(MIN_FONT_SIZE, static_cast<int>(std::floor(static_cast<float>(authoredFontSize_) * fit)));
    }
}

void ToastPrefab::Init() { StartRoutine(HideLater(Toast::Duration(data->fixTime, data->content))); }

engine::Routine ToastPrefab::HideLater(double seconds) {
    co_await engine::Wait(seconds);
    Close();
}
