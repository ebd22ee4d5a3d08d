#pragma once
#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"

class Ladder;

// The surface of a platform: takes the hero on when it lands on top of it and lets it go when
// the hero leaves its area, telling its `ladder`.
class LadderOb : public BaseBehaviour {
public:
    engine::Weak<Ladder> ladder;

    // The hero counts as in the area from the first frame of the contact.
    void OnTriggerEnter2D(engine::Collider2D& other) override { OnTriggerStay2D(other); }
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};
