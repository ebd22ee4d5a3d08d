/*
 * Runs the hero's trip as a chain across two pipes: the entry pipe's Update sees the press,
 * PlayerIn sinks the hero, and a delayed callback calls PlayerOut on the exit pipe, which moves
 * the hero there and lets it go as its outType says. The trigger callbacks keep the flag that
 * decides whether a press counts. The saved sorting order travels along as an argument, because
 * the exit is a different object from the pipe that read it. Both the UP and the FALL exit end in
 * ReleaseHero.
 */
#include "game/world/Pipe.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Tween.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/DrawnMotion.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/level/ControlButton.hpp"
#include "game/world/FixtureContact.hpp"

namespace {
engine::SpriteRenderer* HeroSprite(LevelHero& hero) {
    return hero.HeroObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
}

// Undoes what PlayerIn did to the hero, so `order` must be the value read before the trip. A hero
// without a sprite is still let go.
void ReleaseHero(LevelHero& hero, std::int32_t order) {
    if (engine::SpriteRenderer* sprite = HeroSprite(hero)) sprite->sortingOrder = order;
    hero.LeavePipe();
}
}  // namespace

void Pipe::Start() {
    BaseBehaviour::Start();
    if (engine::GameObject* button = engine::GameObject::Find("ButtonMoveDown"))
        btnDown = button->GetComponent<ControlButton>();
}

void Pipe::Update() {
    if (!session_.InPlay(*this)) return;
    if (playerInPipe && inType == InType::DOWN && DownWentDown()) PlayerIn();
}

bool Pipe::DownWentDown() {
    ControlButton* button = btnDown.Get();
    // Either input is enough; without the on-screen button the key still works.
    return (button && button->GetKeyDown()) || engine::Input::GetKeyDown(engine::Key::Down);
}

void Pipe::OnTriggerStay2D(engine::Collider2D& other) {
    if (FixtureContact::Hero(other)) playerInPipe = true;
}

void Pipe::OnTriggerExit2D(engine::Collider2D& other) {
    // Other colliders leaving the area must not clear the flag while the hero still stands there.
    if (FixtureContact::Hero(other)) playerInPipe = false;
}

void Pipe::PlayerIn() {
    Pipe* exit = pipeOut.Get();
    const LevelSession* session = session_.Get(*this);
    LevelHero* hero = session ? session->Hero() : nullptr;
    // A second press during a trip would save the already lowered sorting order for good.
    if (!exit || !hero || hero->IsInPipe()) return;
    hero->EnterPipe();
    engine::SpriteRenderer* sprite = HeroSprite(*hero);
    // Read before the next line overwrites it. Without a sprite the 0 is a mere filler, since
    // ReleaseHero then has nothing to give back.
    playerOrder = sprite ? sprite->sortingOrder : 0;
    if (sprite) sprite->sortingOrder = 0;

    engine::Transform& heroTransform = hero->HeroObject()->transform();
    engine::Vec3 sunk = heroTransform.position();
    // Only the height changes, so the hero sinks straight down from where it stands: for a pipe at
    // y = 3 it ends at 2.5.
    sunk.y = transform().position().y - SINK_DEPTH;
    // The callback runs 2 s later (SINK_TIME + WAIT_TIME), when the exit may have been destroyed,
    // so it is held weakly. The order is copied so that the callback needs nothing from this pipe.
    engine::Weak<Pipe> out = exit;
    const std::int32_t order = playerOrder;
    engine::Tween::Sequence(gameObject())
        .Append(engine::Tween::Move(heroTransform, sunk, SINK_TIME))
        .AppendInterval(WAIT_TIME)
        .AppendCallback([out, order] {
            if (Pipe* p = out.Get()) p->PlayerOut(order);
        });
}

// Runs on the exit pipe, so transform() and outType are the exit's. The hero is asked of the
// session again, as time has passed since PlayerIn.
void Pipe::PlayerOut(std::int32_t playerOrderValue) {
    const LevelSession* session = session_.Get(*this);
    LevelHero* hero = session ? session->Hero() : nullptr;
    if (!hero) return;
    engine::Transform& heroTransform = hero->HeroObject()->transform();
    engine::Vec3 at = transform().position();
    // The hero takes the exit's x and y but keeps its own depth.
    at.z = heroTransform.position().z;
    heroTransform.SetPosition(at);
    engine::DrawnMotion::SnapObject(*hero->HeroObject());  // out of the exit at once, not slid across the level

    switch (outType) {
        case OutType::UP: {
            const engine::GameObject* display = playerDisplay.Get();
            if (!display) {
                engine::Log::Error("Pipe " + gameObject()->name + ": no playerDisplay to rise to; the hero is let out at once");
                ReleaseHero(*hero, playerOrderValue);
                return;
            }
            // The marker gives the height alone; x stays the pipe's. With the pipe at y = 2 and
            // the marker at y = 4, the hero rises 2 units in RISE_TIME.
            at.y = display->transform().position().y;
            engine::Weak<LevelHero> rising = hero;
            // The release waits for the end of the rise, so the hero stays held and at the lowered
            // sorting order until it is fully out.
            engine::Tween::Move(heroTransform, at, RISE_TIME).OnComplete([rising, playerOrderValue] {
                if (LevelHero* p = rising.Get()) ReleaseHero(*p, playerOrderValue);
            });
            return;
        }
        case OutType::FALL:
            // No tween here: the hero is let go at the pipe's own position in the same call.
            ReleaseHero(*hero, playerOrderValue);
            return;
        case OutType::NON:
            engine::Log::Error("Pipe " + gameObject()->name + ": used as an exit but its outType is NON; the hero stays inside");
            return;
    }
}
