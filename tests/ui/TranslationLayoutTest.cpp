/*
 * Each shipped language is put through the main scenes, the dialogs known by name and the longest
 * toasts, and the texts then on screen are measured. A text fails if the font lacks one of its
 * characters or if it is wider than its box. Faults are gathered as lines of text and reported
 * together at the end, so one run lists all of them. The language must be set before a scene or
 * dialog is loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/DialogByName.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/i18n/Localization.hpp"
#include "engine/render/BitmapFont.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/GameManager.hpp"
#include "game/ui/AbstractDialogData.hpp"
#include "game/ui/Toast.hpp"
#include "support/GameFixture.hpp"

namespace {
// Every view in every shipped language: each text that shows fits its box and has every glyph.
class TranslationLayoutTest : public GameFixture {
protected:
    // The chosen language is global, so it is reset here to keep it from reaching later tests.
    void TearDown() override { engine::Localization::Reset(); }

    // "HOME/MainCanvas/ButtonShop/Text": where a text sits.
    static std::string PathOf(const engine::Transform& t) {
        std::string path = t.gameObject().name;
        for (const engine::Transform* up = t.parent(); up; up = up->parent()) path = up->gameObject().name + "/" + path;
        return path;
    }

    // Checks the texts shown now; appends one line per fault.
    void CheckShownTexts(const std::string& language, const std::string& view, std::vector<std::string>& faults) {
        const engine::BitmapFont& font = engine::BitmapFont::Global();
        int checked = 0;
        for (engine::Text* text : runtime->FindObjectsOfType<engine::Text>()) {
            const std::string_view shown = text->Shown();
            auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
            // Empty, inactive, boxless or zero-size texts are passed over and not counted. If
            // nothing is counted the view itself becomes a fault, so a screen that failed to load
            // cannot pass.
            if (shown.empty() || text->fontSize <= 0 || !rect || !text->gameObject()->activeInHierarchy()) continue;
            ++checked;
            const std::string where = language + " " + view + " " + PathOf(text->transform()) + " \"" + std::string(shown) + "\"";
            for (size_t pos = 0; pos < shown.size();) {
                // NextCodePoint moves pos past the character it reads, which is why the loop has
                // no step of its own.
                const char32_t cp = engine::BitmapFont::NextCodePoint(shown, pos);
                if (cp != U'\n' && !font.Has(cp)) faults.push_back(where + ": no glyph U+" + std::to_string(static_cast<unsigned>(cp)));
            }
            const float width = text->PreferredWidth(), box = rect->GetScreenRect().w;
            // Half a pixel is allowed for rounding: in a box of 100, a width of 100.4 passes and
            // 100.6 is reported. Only width is compared, not height.
            if (width > box + 0.5f) {
                std::ostringstream line;
                line << where << ": " << width << " px wide in a box of " << box;
                faults.push_back(line.str());
            }
        }
        if (checked == 0) faults.push_back(language + " " + view + ": no text shown");
    }
};

TEST_F(TranslationLayoutTest, EveryTextFitsItsBoxInEveryLanguage) {
    engine::Renderer renderer;
    engine::RendererSettings settings;
    // Headless mode lets the test run without a window.
    settings.headless = true;
    ASSERT_TRUE(renderer.Open(settings));
    engine::RenderSystem system(*runtime, renderer);
    // The longest texts composed in code, as toasts show them.
    const char* toasts[] = {"Watch video successfully! You need watch {0} videos to get reward",
                            "You get 1 show hidden block for next game", "You get {0} coins from watch video reward",
                            "Get reward fail! Please try again", "Are you sure want to quit game?"};
    std::vector<std::string> faults;
    for (const auto& language : engine::Localization::Languages()) {
        SCOPED_TRACE(language.code);
        ASSERT_TRUE(engine::Localization::SetLanguage(language.code));
        for (const char* scene : {"HOME", "SELECTLEVEL", "GAME"}) {
            GameManager::Get().selectedLevel = 1;
            runtime->scenes().LoadSceneAsync(scene);
            // Comparing through std::string compares the characters; two plain pointers would
            // compare addresses. The game scene gets 30 frames, the others 3.
            Frames(scene == std::string("GAME") ? 30 : 3);
            CheckShownTexts(language.code, scene, faults);
        }
        for (const std::string& name : DialogByName::Names()) {
            // Home is loaded again for each dialog, so its texts are measured over a fresh screen.
            runtime->scenes().LoadSceneAsync("HOME");
            Frames(2);
            DialogByName::Make(name)->IgnoreEffectOpen()->Show();
            Frames(3);
            CheckShownTexts(language.code, name, faults);
        }
        for (const char* toast : toasts) {
            runtime->scenes().LoadSceneAsync("HOME");
            Frames(2);
            // Translation comes before filling in, because the text is looked up with its {0}
            // still in place. Duration 0 lets the length decide, which gives at least 2 s, so the
            // toast is still up after 3 frames.
            std::make_shared<Toast>(engine::Format(engine::Tr(toast), {"12"}), 0)->IgnoreEffectOpen()->Show();
            Frames(3);
            CheckShownTexts(language.code, std::string("Toast ") + toast, faults);
        }
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts do not fit:\n" << all;
}
}  // namespace
