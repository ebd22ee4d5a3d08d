#pragma once
#include <cstdint>

#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/level/LevelSession.hpp"

namespace engine {
class GameObject;
}
class ControlButton;

// A pipe the hero rides to another pipe: standing on a DOWN pipe and pressing down sinks the hero
// into it (1 s), a second later it comes out of `pipeOut`, rising to that pipe's `playerDisplay`
// (UP, 1 s) or dropping from its mouth (FALL). The hero is frozen (PlayerState::PAUSE) and drawn
// behind the pipes for the whole trip.
class Pipe : public BaseBehaviour {
public:
    enum class InType : std::int32_t { NON = 0, DOWN = 1 };
    enum class OutType : std::int32_t { NON = 0, UP = 1, FALL = 2 };

    static constexpr float SINK_TIME = 1;  // seconds into the entry pipe
    static constexpr float WAIT_TIME = 1;  // seconds inside, before the exit
    static constexpr float RISE_TIME = 1;  // seconds out of an UP exit
    static constexpr float SINK_DEPTH = 0.5f;  // the hero ends this far below the pipe's origin

    // Where the hero comes out; empty for a pipe that cannot be entered.
    engine::Weak<Pipe> pipeOut;
    // The hero rises out of this pipe to this marker's height.
    engine::Weak<engine::GameObject> playerDisplay;
    InType inType = InType::NON;
    OutType outType = OutType::NON;
    // The hero is in the pipe's trigger area (on top of its mouth).
    bool playerInPipe = false;
    // The on-screen down button ("ButtonMoveDown"), found at start; may be missing.
    engine::Weak<ControlButton> btnDown;
    // The hero's sorting order, kept while it is drawn behind the pipes.
    std::int32_t playerOrder = 0;

    void Start() override;
    void Update() override;
    // The hero counts as in the area from the first frame of the contact.
    void OnTriggerEnter2D(engine::Collider2D& other) override { OnTriggerStay2D(other); }
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // Takes the hero in and sends it to `pipeOut`; nothing without an exit.
    void PlayerIn();
    // Lets the hero out of this pipe, giving back its sorting order at the end.
    void PlayerOut(std::int32_t playerOrderValue);

private:
    SessionLink session_;
    bool DownWentDown();
};
