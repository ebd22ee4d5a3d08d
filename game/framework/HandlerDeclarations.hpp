#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/framework/EventManager.hpp"

// The handlers a behaviour class declares, in declaration order. A class adds its own after its
// base's:
//
//   void DeclareEventHandlers(HandlerDeclarations& d) override {
//       Enemy::DeclareEventHandlers(d);
//       d.On(EventConst::GAME_PAUSE, this, &EnemyBom::EventGamePause);
//   }
class HandlerDeclarations {
public:
    template <typename T, typename Owner, typename Class>
    void On(const std::string& name, Owner* owner, void (Class::*method)(T&)) {
        items.emplace_back(name, MakeEventHandler<T>(owner, method));
    }
    std::vector<std::pair<std::string, EventHandler>> items;
};
