#pragma once
#include <string>

#include "engine/core/AppIdentity.hpp"

// Another program's names for the life of the object; the game's come back after it.
class ScopedIdentity {
public:
    explicit ScopedIdentity(const std::string& name) : old_(engine::AppIdentity::Get()) {
        engine::AppIdentity other;
        other.name = name;
        other.dataDirVariable = "OTHER_GAME_DATA";
        other.assetsVariable = "OTHER_GAME_ASSETS";
        other.replayHeader = name + "-recording";
        engine::AppIdentity::Set(other);
    }
    ~ScopedIdentity() { engine::AppIdentity::Set(old_); }
    ScopedIdentity(const ScopedIdentity&) = delete;
    ScopedIdentity& operator=(const ScopedIdentity&) = delete;

private:
    engine::AppIdentity old_;
};
