#pragma once
#include "engine/core/Routine.hpp"
#include "engine/core/Weak.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/Toast.hpp"

namespace engine {
class Text;
}

// The toast view: shows the text, then closes itself.
class ToastPrefab : public BaseDialog<Toast, ToastPrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/Toast", 100};

    engine::Weak<engine::Text> textContent;

    void Prepare() override;
    void Init() override;

private:
    static constexpr float TEXT_MARGIN = 8;     // pixels between the text and its box, each side
    static constexpr float SCREEN_MARGIN = 20;  // pixels between the widest panel and the screen's edge
    static constexpr int MIN_FONT_SIZE = 14;

    engine::Routine HideLater(double seconds);
    void FitPanel(engine::Text& text);

    float authoredWidth_ = 0;  // the stored view's panel width: the narrowest the panel gets
    int authoredFontSize_ = 0;
};
