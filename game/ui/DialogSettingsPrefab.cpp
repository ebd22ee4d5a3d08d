/*
 * Shows the stored settings on two pages and writes each change back. Changes on the general page
 * go to SoundManager, GameSettings, HeroFeel or the language functions, and ShowGeneral then
 * redraws the page from what those report. On the controls page StartCapture records the waiting
 * cell in capture_, Update polls for the press or the timeout, and EndCapture saves the new
 * binding. ShowControls redraws the cells and lists the clashes.
 */
#include "game/ui/DialogSettingsPrefab.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/i18n/Localization.hpp"
#include "engine/input/InputSettings.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/GameSettings.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/ButtonClick.hpp"
#include "game/player/HeroFeel.hpp"
#include "game/ui/SettingsLanguages.hpp"
#include "game/ui/SoundManager.hpp"

void DialogSettings::ShowDialog() {
    DialogSettingsPrefab::Instance()->ShowDialog(std::static_pointer_cast<DialogSettings>(shared_from_this()));
}

namespace {
// Every text this view writes itself; the row captions are in the stored view.
namespace Texts {
constexpr const char* ON = engine::TrLater("ON");
constexpr const char* OFF = engine::TrLater("OFF");
constexpr const char* PRESS_KEY = engine::TrLater("PRESS A KEY");
constexpr const char* PRESS_BUTTON = engine::TrLater("PRESS A BUTTON");
constexpr const char* NOT_BOUND = "-";
constexpr const char* CONFLICT = engine::TrLater("{0} does {1} and {2}");  // {0} a key or button, {1} {2} actions
constexpr const char* NO_CONFLICT = "";
}  // namespace Texts

struct RemapRow {
    engine::Key key;
    const char* label;
};
// The game's actions as the CONTROLS page names them.
const std::vector<RemapRow>& RemapRows() {
    // The index of a row also picks actionLabels[i], keyButtons[i] and padButtons[i], and capture_
    // stores such an index. A row beyond the end of those lists gets no caption or button.
    static const std::vector<RemapRow> rows = {
        {engine::Key::Left, engine::TrLater("LEFT")},
        {engine::Key::Right, engine::TrLater("RIGHT")},
        {engine::Key::Up, engine::TrLater("UP")},
        {engine::Key::Down, engine::TrLater("DOWN")},
        {engine::Key::Jump, engine::TrLater("JUMP")},
        {engine::Key::Fire, engine::TrLater("FIRE")},
        {engine::Key::Pause, engine::TrLater("PAUSE")},
        {engine::Key::Escape, engine::TrLater("BACK")},
        {engine::Key::Submit, engine::TrLater("OK")},
    };
    return rows;
}

const char* LabelOfKey(engine::Key key) {
    for (const RemapRow& row : RemapRows()) {
        if (row.key == key) return row.label;
    }
    return "?";
}

std::string Upper(std::string s) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF, which a plain char can hold for bytes of non-ASCII text. In the C locale those
    // bytes stay as they are.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// A gamepad control as players call it; SDL's own name otherwise.
std::string PadLabel(const std::string& name) {
    // The sign after an axis name is its direction, and the vertical axis is negative upwards,
    // hence lefty- for STICK UP. A name without an entry is just upper-cased, such as start to
    // START.
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"dpleft", "D-PAD LEFT"}, {"dpright", "D-PAD RIGHT"}, {"dpup", "D-PAD UP"}, {"dpdown", "D-PAD DOWN"},
        {"leftx-", "STICK LEFT"}, {"leftx+", "STICK RIGHT"}, {"lefty-", "STICK UP"}, {"lefty+", "STICK DOWN"},
        {"leftshoulder", "LB"},   {"rightshoulder", "RB"},   {"lefttrigger+", "LT"}, {"righttrigger+", "RT"},
    };
    for (const auto& [sdl, shown] : names) {
        if (sdl == name) return shown;
    }
    return Upper(name);
}

std::string ControlLabel(engine::InputDevice device, const std::string& name) {
    return device == engine::InputDevice::Keyboard ? Upper(name) : PadLabel(name);
}

std::string Replace(std::string text, const std::string& mark, const std::string& value) {
    // Only the first occurrence is replaced, and a text without the mark comes back unchanged, so
    // a translation that drops one still displays.
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

engine::Text* LabelOf(const engine::Weak<BaseButton>& button) {
    BaseButton* b = button.Get();
    return b ? b->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void SetLabel(const engine::Weak<BaseButton>& button, const std::string& text) {
    if (engine::Text* label = LabelOf(button)) label->text = text;
}

// A switch row: its label says ON or OFF and its colour follows.
void ShowSwitch(const engine::Weak<BaseButton>& button, bool on) {
    SetLabel(button, on ? Texts::ON : Texts::OFF);
    BaseButton* b = button.Get();
    if (auto* image = b ? b->GetComponent<engine::Image>() : nullptr) {
        image->SetSprite(on ? "Images/button-green" : "Images/button-red");
    }
}

void ShowPercent(const engine::Weak<engine::Slider>& slider, const engine::Weak<engine::Text>& text, int value) {
    // Set without notifying, because ShowGeneral runs inside the sliders' own listeners and a
    // notifying set would call them again.
    if (engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(static_cast<float>(value));
    if (engine::Text* t = text.Get()) t->text = std::to_string(value) + "%";
}

// Unscaled time keeps the capture timeout running when game time is slowed or stopped. Without a
// runtime the result stays 0, so no timeout passes.
double Now() { return engine::Runtime::HasCurrent() ? engine::Runtime::Current().unscaledTime() : 0; }
}  // namespace

const std::vector<engine::Key>& DialogSettingsPrefab::RemapKeys() {
    // Built once, in the order of the rows. ShowControls passes it to Conflicts, so clashes are
    // looked for among the actions of this page.
    static const std::vector<engine::Key> keys = [] {
        std::vector<engine::Key> k;
        for (const RemapRow& row : RemapRows()) k.push_back(row.key);
        return k;
    }();
    return keys;
}

engine::GameObject* DialogSettingsPrefab::FirstFocus() const {
    const engine::Slider* music = sliderMusic.Get();
    return music ? music->gameObject() : nullptr;
}

void DialogSettingsPrefab::Prepare() {
    // Stops at the shorter of the two lists, so the stored view may hold fewer captions than there
    // are rows.
    for (size_t i = 0; i < actionLabels.size() && i < RemapRows().size(); ++i) {
        if (engine::Text* label = actionLabels[i].Get()) label->text = RemapRows()[i].label;
    }
    ShowPage(false);
    ShowGeneral();
    ShowControls();
}

void DialogSettingsPrefab::Init() {
    engine::Weak<DialogSettingsPrefab> self(this);
    // A slider reports every value it passes; the row's text and the setting follow each.
    auto onSlide = [&self](engine::Weak<engine::Slider>& field, void (*apply)(int)) {
        engine::Slider* slider = field.Get();
        if (!slider) return;
        // Old listeners go first, so running Init again on the same view doesn't apply each change
        // twice.
        slider->onValueChanged.RemoveAllListeners();
        slider->onValueChanged.AddListener([self, apply](float value) {
            // The cast drops the fraction, so 49.9 is passed on as 49; ShowGeneral then sets the
            // slider to whatever the setting reports.
            apply(static_cast<int>(value));
            if (DialogSettingsPrefab* view = self.Get()) view->ShowGeneral();
        });
    };
    onSlide(sliderMusic, [](int v) { SoundManager::SetMusicVolume(v); });
    onSlide(sliderSound, [](int v) { SoundManager::SetSoundVolume(v); });
    onSlide(sliderTouchSize, [](int v) { GameSettings::SetTouchSize(v); });
    onSlide(sliderTouchOpacity, [](int v) { GameSettings::SetTouchOpacity(v); });

    auto onSwitch = [&self](engine::Weak<BaseButton>& field, void (*flip)()) {
        // flip changes the setting without the view, which is needed just for the redraw. It is a
        // plain function pointer, so a lambda passed here can't capture anything.
        OnButtonClick(field, [self, flip] {
            flip();
            if (DialogSettingsPrefab* view = self.Get()) view->ShowGeneral();
        });
    };
    onSwitch(btnFullscreen, [] { GameSettings::SetFullscreen(!GameSettings::Fullscreen()); });
    onSwitch(btnPauseOnFocusLoss, [] { GameSettings::SetPauseOnFocusLoss(!GameSettings::PauseOnFocusLoss()); });
    onSwitch(btnLedgeGrace, [] { HeroFeel::SetLedgeGraceOn(!HeroFeel::IsLedgeGraceOn()); });
    onSwitch(btnJumpBuffer, [] { HeroFeel::SetJumpBufferOn(!HeroFeel::IsJumpBufferOn()); });
    onSwitch(btnSteadyEffects, [] { GameSettings::SetSteadyEffects(!GameSettings::SteadyEffects()); });
    // The next language of the list, round the end.
    onSwitch(btnLanguage, [] {
        const std::vector<SettingsLanguage> languages = SettingsLanguages();
        if (languages.empty()) return;
        const std::string current = SettingsCurrentLanguage();
        auto it = std::find_if(languages.begin(), languages.end(), [&](const SettingsLanguage& l) { return l.code == current; });
        // With three languages, index 2 gives (2 + 1) % 3 = 0, the first again. A current code
        // that isn't in the list also leads to 0.
        const size_t next = it == languages.end() ? 0 : (static_cast<size_t>(it - languages.begin()) + 1) % languages.size();
        SettingsChooseLanguage(languages[next].code);
    });

    OnButtonClick(btnClose, this, &DialogSettingsPrefab::OnClose);
    OnButtonClick(btnGeneral, [self] {
        if (DialogSettingsPrefab* view = self.Get()) view->ShowPage(false);
    });
    OnButtonClick(btnControls, [self] {
        if (DialogSettingsPrefab* view = self.Get()) view->ShowPage(true);
    });
    OnButtonClick(btnReset, [self] {
        engine::InputSettings::CancelCapture();
        engine::InputSettings::Save(engine::InputBindings::Defaults());
        if (DialogSettingsPrefab* view = self.Get()) {
            // Cleared as well, or the next Update would find no capture running and go through
            // EndCapture.
            view->capture_.reset();
            view->ShowControls();
        }
    });
    for (size_t i = 0; i < RemapRows().size(); ++i) {
        for (auto [buttons, device] : {std::pair{&keyButtons, engine::InputDevice::Keyboard},
                                       std::pair{&padButtons, engine::InputDevice::Gamepad}}) {
            if (i >= buttons->size()) continue;
            const engine::InputDevice on = device;  // a structured binding cannot be captured everywhere
            OnButtonClick((*buttons)[i], [self, i, on] {
                if (DialogSettingsPrefab* view = self.Get()) view->StartCapture(i, on);
            });
        }
    }
}

void DialogSettingsPrefab::ShowPage(bool controls) {
    if (engine::GameObject* page = pageGeneral.Get()) page->SetActive(!controls);
    if (engine::GameObject* page = pageControls.Get()) page->SetActive(controls);
    if (BaseButton* tab = btnGeneral.Get()) tab->SetSelect(!controls);
    if (BaseButton* tab = btnControls.Get()) tab->SetSelect(controls);
}

void DialogSettingsPrefab::ShowGeneral() {
    ShowPercent(sliderMusic, textMusic, SoundManager::MusicVolume());
    ShowPercent(sliderSound, textSound, SoundManager::SoundVolume());
    ShowPercent(sliderTouchSize, textTouchSize, GameSettings::TouchSize());
    ShowPercent(sliderTouchOpacity, textTouchOpacity, GameSettings::TouchOpacity());
    ShowSwitch(btnFullscreen, GameSettings::Fullscreen());
    ShowSwitch(btnPauseOnFocusLoss, GameSettings::PauseOnFocusLoss());
    ShowSwitch(btnLedgeGrace, HeroFeel::IsLedgeGraceOn());
    ShowSwitch(btnJumpBuffer, HeroFeel::IsJumpBufferOn());
    ShowSwitch(btnSteadyEffects, GameSettings::SteadyEffects());
    const std::string current = SettingsCurrentLanguage();
    // Starts as the code itself, which stays on the button if the list has no entry for it.
    std::string name = current;
    for (const SettingsLanguage& language : SettingsLanguages()) {
        if (language.code == current) name = language.name;
    }
    SetLabel(btnLanguage, name);  // in its own language, as its speakers write it
}

void DialogSettingsPrefab::ShowControls() {
    const engine::InputBindings& bindings = engine::InputSettings::Bindings();
    const auto conflicts = [&](engine::InputDevice device) { return bindings.Conflicts(device, RemapKeys()); };
    const auto keyConflicts = conflicts(engine::InputDevice::Keyboard);
    const auto padConflicts = conflicts(engine::InputDevice::Gamepad);
    for (size_t i = 0; i < RemapRows().size(); ++i) {
        const engine::Key key = RemapRows()[i].key;
        // Both columns go through the same steps; found points to the clashes of the column's own
        // device, so a keyboard clash doesn't colour a gamepad cell.
        for (auto [buttons, device, found] :
             {std::tuple{&keyButtons, engine::InputDevice::Keyboard, &keyConflicts},
              std::tuple{&padButtons, engine::InputDevice::Gamepad, &padConflicts}}) {
            if (i >= buttons->size()) continue;
            std::string shown;
            for (const std::string& name : bindings.Names(device, key)) {
                // Several names for one action are joined, so left and a become LEFT / A.
                shown += (shown.empty() ? "" : " / ") + ControlLabel(device, name);
            }
            // The waiting cell shows the prompt in place of its names until capture_ is cleared.
            if (capture_ && capture_->row == i && capture_->device == device) {
                shown = device == engine::InputDevice::Keyboard ? Texts::PRESS_KEY : Texts::PRESS_BUTTON;
            }
            SetLabel((*buttons)[i], shown.empty() ? Texts::NOT_BOUND : shown);
            // A clash holds a pair of actions, so the key is looked for on both sides and both
            // cells are marked.
            const bool clash = std::any_of(found->begin(), found->end(), [key](const auto& c) {
                return c.first == key || c.second == key;
            });
            // A clash turns the cell red.
            BaseButton* cell = (*buttons)[i].Get();
            if (auto* image = cell ? cell->GetComponent<engine::Image>() : nullptr) {
                image->SetSprite(clash ? "Images/button-red" : "Images/button-blue");
            }
        }
    }
    std::string lines;
    for (auto [list, device] : {std::pair{&keyConflicts, engine::InputDevice::Keyboard},
                                std::pair{&padConflicts, engine::InputDevice::Gamepad}}) {
        for (const auto& c : *list) {
            // The template is translated before it is filled, since the marks belong to the text
            // being looked up and a translation may reorder them. Untranslated, key x on JUMP and
            // FIRE gives X DOES JUMP AND FIRE after upper-casing.
            std::string line = Replace(engine::Tr(Texts::CONFLICT), "{0}", ControlLabel(device, c.control));
            line = Replace(Replace(line, "{1}", engine::Tr(LabelOfKey(c.first))), "{2}", engine::Tr(LabelOfKey(c.second)));
            lines += (lines.empty() ? "" : "\n") + Upper(line);
        }
    }
    if (engine::Text* text = textConflicts.Get()) text->text = lines.empty() ? Texts::NO_CONFLICT : lines;
}

void DialogSettingsPrefab::StartCapture(size_t row, engine::InputDevice device) {
    if (row >= RemapRows().size()) return;
    // Starting on another cell overwrites a wait in progress, so at most one cell shows the
    // prompt. Update measures CAPTURE_SECONDS from the time stored here.
    capture_ = Capture{row, device, Now()};
    engine::InputSettings::Capture(device);
    ShowControls();
}

void DialogSettingsPrefab::EndCapture() {
    // Call this only while capture_ is set. The value is copied and cleared first, so that
    // ShowControls draws the names instead of the prompt.
    const Capture done = *capture_;
    capture_.reset();
    // A copy of the bindings is edited and handed to Save as a whole; without a captured name they
    // stay as they were.
    if (std::optional<std::string> name = engine::InputSettings::TakeCaptured()) {
        engine::InputBindings bindings = engine::InputSettings::Bindings();
        bindings.Bind(done.device, RemapRows()[done.row].key, {*name});
        engine::InputSettings::Save(bindings);
    }
    ShowControls();
}

void DialogSettingsPrefab::Update() {
    if (capture_) {
        // Either the engine has stopped capturing, or the time is up and the capture is cancelled
        // here. Both ways go through EndCapture, which takes the prompt off the cell.
        if (!engine::InputSettings::Capturing()) {
            EndCapture();
        } else if (Now() - capture_->startedAt > CAPTURE_SECONDS) {
            engine::InputSettings::CancelCapture();
            EndCapture();
        }
        // The press that ended the wait is the capture's, not the view's.
        return;
    }
    if (BackKey::Down()) OnClose();
}

void DialogSettingsPrefab::OnDestroy() {
    // The capture is held by InputSettings, not by this view, so it has to be cancelled before the
    // view goes.
    if (capture_) engine::InputSettings::CancelCapture();
    BaseDialog::OnDestroy();
}

void DialogSettingsPrefab::OnClose() { Finish(DialogSettings::ACTION_CLOSE); }
