#pragma once
#include "game/framework/BaseBehaviour.hpp"

// The invisible turn marker: enemies and walking items that reach it turn back.
class EnemyChangeDirect : public BaseBehaviour {
public:
    bool clearAble = false;  // a sliding shell passes it

    void Start() override;
    // Asks every enemy and item inside to turn; each turns only while walking towards it.
    void OnTriggerStay2D(engine::Collider2D& other) override;
};
