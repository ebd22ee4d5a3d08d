#pragma once
// A small headless world for the physics tests: a runtime with a PhysicsWorld, objects made in
// code, and a behaviour that writes down every contact it is told.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace physics_test {

using namespace engine;

// One contact callback as "frame Self.Kind(Other)".
struct ContactLog {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    int Count(const std::string& part) const {
        int n = 0;
        for (auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    void Clear() { lines.clear(); }
};

inline ContactLog*& CurrentLog() {
    static ContactLog* log = nullptr;
    return log;
}

// Writes down the contacts of its object; the hooks let a test act inside a callback.
struct ContactRecorder : Behaviour {
    std::function<void(Collider2D&)> onEnter, onStay, onExit;
    void Note(const char* kind, Collider2D& other) {
        if (CurrentLog())
            CurrentLog()->Add(std::to_string(Time::frameCount()) + " " + gameObject()->name + "." + kind +
                              "(" + other.gameObject()->name + ")");
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        Note("Enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay2D(Collider2D& other) override {
        Note("Stay", other);
        if (onStay) onStay(other);
    }
    void OnTriggerExit2D(Collider2D& other) override {
        Note("Exit", other);
        if (onExit) onExit(other);
    }
};

// Moves its object by a fixed step every Update.
struct Walker : Behaviour {
    Vec2 step{0, 0};
    void Update() override { transform().localPosition += Vec3(step); }
};

// A box object at (x, y) of the given size; body: with a Rigidbody2D.
inline GameObject* MakeBox(Runtime& runtime, const std::string& name, float x, float y, Vec2 size = {1, 1},
                           bool body = false, bool trigger = false, GameObject* parent = nullptr) {
    GameObject* o = runtime.CreateObject(name, parent);
    o->transform().localPosition = {x, y, 0};
    auto* c = o->AddComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    if (body) o->AddComponent<Rigidbody2D>();
    return o;
}

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { runtime.AddSystem(&world); }
    ~PhysicsTest() override {
        runtime.RemoveSystem(&world);
        CurrentLog() = nullptr;
    }
    void SetUp() override { CurrentLog() = &log; }

    GameObject* Box(const std::string& name, float x, float y, Vec2 size = {1, 1}, bool body = false,
                    bool trigger = false, GameObject* parent = nullptr) {
        return MakeBox(runtime, name, x, y, size, body, trigger, parent);
    }
    ContactRecorder* Record(GameObject* o) { return o->AddComponent<ContactRecorder>(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.Step();
    }

    ContactLog log;
    Runtime runtime;
    PhysicsWorld world;
};

}  // namespace physics_test
