/*
 * Reacts to the hero touching the pole during play: the flag slides down, and the height of the
 * touch picks a bonus from scores. When there is a bonus, its text rises and then hides, a sound
 * plays and the session receives the amount. Start hides the text until ShowBonus switches it on.
 */
#include "game/world/Flag.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Tween.hpp"
#include "engine/ui/Text.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/level/LevelSession.hpp"
#include "game/world/FixtureContact.hpp"

void Flag::Start() {
    BaseBehaviour::Start();
    if (engine::Text* text = textBonus.Get()) text->gameObject()->SetActive(false);
}

void Flag::OnTriggerEnter2D(engine::Collider2D& other) {
    LevelSession* session = LevelSession::Of(*this);
    if (!session || !session->InPlay()) return;
    const LevelHero* hero = FixtureContact::Hero(other);
    if (!hero) return;
    // Comes before the bonus check, so the flag slides even for a touch below every mark, which
    // gives no bonus and does not reach PlayerInFlag.
    SlideDown();
    const std::optional<std::int32_t> bonus = BonusAt(hero->HeroObject()->transform().position().y);
    if (!bonus) return;
    ShowBonus(*bonus);
    session->PlaySound(ESound::KEO_CO);
    session->PlayerInFlag(*bonus);
}

std::optional<std::int32_t> Flag::BonusAt(float heroY) const {
    for (size_t k = 0; k < steps.size(); ++k) {
        const engine::GameObject* mark = steps[k].Get();
        // With marks at 8, 6, 4 and 2, a touch at 5 takes index 2, by default 1000; a touch at
        // exactly 4 falls to index 3, 500. A missing mark is skipped and the others keep their
        // scores.
        if (!mark || mark->transform().position().y >= heroY) continue;
        if (k < scores.size()) return scores[k];
        engine::Log::Error("Flag " + gameObject()->name + ": no score for step " + std::to_string(k) + "; the bonus is 0");
        return 0;
    }
    return std::nullopt;
}

void Flag::SlideDown() {
    engine::GameObject* flag = waving.Get();
    const engine::GameObject* bottom = bottomFlag.Get();
    if (!flag || !bottom) return;
    engine::Vec3 to = flag->transform().position();
    // Only y is taken from the foot object, so the flag drops straight down.
    to.y = bottom->transform().position().y;
    engine::Tween::Move(flag->transform(), to, SLIDE_TIME);
}

void Flag::ShowBonus(std::int32_t bonus) {
    engine::Text* text = textBonus.Get();
    if (!text) return;
    engine::GameObject* label = text->gameObject();
    label->SetActive(true);
    text->text = "+" + AppUtils::FormatNumber(static_cast<std::int64_t>(bonus));
    engine::Weak<engine::GameObject> shown = label;
    engine::Tween::LocalMoveY(label->transform(), label->transform().localPosition.y + BONUS_RISE, BONUS_TIME)
        .OnComplete([shown] {
            if (engine::GameObject* o = shown.Get()) o->SetActive(false);
        });
}
