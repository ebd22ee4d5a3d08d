#include "game/world/BaseBrick.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Tween.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/framework/HandlerDeclarations.hpp"
#include "game/framework/ShowHiddenBlockEvent.hpp"

void BaseBrick::Start() {
    BaseSprite::Start();
    ReportMissing(spriteRenderer.Get(), "spriteRenderer");
    ReportMissing(hideSprite.Get(), "hideSprite");
    startPos = transform().localPosition;
    const LevelSession* session = Session();
    if (hide && !(session && session->UseBuyHiddenBlock())) {
        // Invisible and not solid; only the head sensor below stays on.
        SetSolidAndVisible(false);
    } else {
        HandlerShowHidden();
    }
}

void BaseBrick::ReportMissing(const void* part, const char* field) const {
    if (!part)
        engine::Log::Error("Brick " + gameObject()->name + ": no " + field +
                           ", the brick goes on without it");
}

void BaseBrick::DeclareEventHandlers(HandlerDeclarations& declarations) {
    BaseSprite::DeclareEventHandlers(declarations);
    declarations.On(EventConst::SHOW_HIDDEN_BLOCK, this, &BaseBrick::EventShowHiddenBlock);
}

void BaseBrick::SetSolidAndVisible(bool on) {
    if (auto* sprite = spriteRenderer.Get()) sprite->SetEnabled(on);
    if (auto* box = GetCollider2D()) box->SetEnabled(on);
}

void BaseBrick::Reveal() {
    SetSolidAndVisible(true);
    if (auto* sensor = hideSprite.Get()) sensor->gameObject()->SetActive(false);
}

void BaseBrick::HandlerShowHidden() {
    Reveal();
}

void BaseBrick::PlayerHeadCollision(LevelHero& player) {
    // A hidden brick struck from below shows itself and reacts in the same strike.
    if (hide) Reveal();
    HandlerPlayerHeadCollision(player);
}

bool BaseBrick::IsCollisionAblePlayer(BaseSprite& player) {
    return CollisionAblePlayer(player);
}

void BaseBrick::HandlerPlayerHeadCollision(LevelHero&) {}

void BaseBrick::HaveEventHandlerShowHindenBlock() {
    HandlerShowHidden();
}

void BaseBrick::EventShowHiddenBlock(ShowHiddenBlockEvent&) {
    if (SessionInPlay()) HaveEventHandlerShowHindenBlock();
}

void BaseBrick::MoveBrick() {
    if (LevelSession* session = Session()) session->PlaySound(ESound::DAP_DAU_KO_VO_GACH);
    engine::Transform& t = transform();
    const engine::Vec3 top = t.localPosition + engine::Vec3{0, BUMP_HEIGHT, 0};
    engine::Tween::Sequence(gameObject())
        .Append(engine::Tween::LocalMove(t, top, BUMP_SECONDS))
        .Append(engine::Tween::LocalMove(t, startPos, BUMP_SECONDS))
        .OnComplete([this] { transform().localPosition = startPos; });
    // The enemies on top feel the hit at once, not when the hop ends.
    CheckCollisionEnemy();
}

void BaseBrick::CheckCollisionEnemy() {
    if (dicEnemyCollision.empty()) return;
    // A bumped enemy may die and leave the map while the list is walked.
    std::vector<engine::Weak<LevelEnemy>> snapshot;
    snapshot.reserve(dicEnemyCollision.size());
    for (const auto& entry : dicEnemyCollision) snapshot.push_back(entry.second);
    for (const auto& weak : snapshot) {
        LevelEnemy* enemy = weak.Get();
        if (enemy && enemy->IsAlive()) enemy->CollisionBrick(*this);
    }
}

void BaseBrick::AddEnemyCollision(LevelEnemy& enemy) {
    // A stale entry (an enemy gone whose address came back) is taken over by the new one.
    engine::Weak<LevelEnemy>& slot = dicEnemyCollision[&enemy];
    if (!slot) slot = &enemy;
}

void BaseBrick::RemoveEnemyCollision(LevelEnemy& enemy) {
    dicEnemyCollision.erase(&enemy);
}
