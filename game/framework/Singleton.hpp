#pragma once
#include <mutex>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeName.hpp"
#include "engine/core/Weak.hpp"

// The single instance of a process-wide service that is a plain behaviour. The first access
// finds it in the scene or creates it on an object of its own that survives scene changes, and
// calls Init() once on an instance it created. After the instance is destroyed (the application
// quits) the accessor returns nullptr with a warning. The instance is the current runtime's: a new
// runtime starts the class afresh.
template <typename T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (applicationIsQuitting()) {
            engine::Log::Warning("[Singleton] Instance '" + engine::DemangledName(typeid(T)) +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        engine::Runtime& runtime = engine::Runtime::Current();
        Slot& slot = runtime.State<Slot>();
        std::lock_guard lock(slot.lock);
        engine::Weak<T>& instance = slot.instance;
        // A view closing this frame is gone already for its callers: the next access builds anew.
        if (T* existing = instance.Get(); existing && existing->IsAlive()) return existing;
        auto found = runtime.FindObjectsOfType<T>(true);
        if (found.size() > 1) {
            engine::Log::Error(
                "[Singleton] Something went really wrong - there should never be more than 1 singleton! "
                "Reopenning the scene might fix it.");
            instance = found.front();
            return found.front();
        }
        if (found.empty()) {
            engine::GameObject* holder = runtime.CreateObject("(Singleton) " + engine::DemangledName(typeid(T)));
            T* created = holder->AddComponent<T>();
            instance = created;
            runtime.DontDestroyOnLoad(holder);
            engine::Log::Info("[Singleton] An instance of " + engine::DemangledName(typeid(T)) +
                              " is needed in the scene, so '" + holder->name +
                              "' was created with DontDestroyOnLoad.");
            created->Init();
            return created;
        }
        instance = found.front();
        engine::Log::Info("[Singleton] Using instance already created: " + found.front()->gameObject()->name);
        return found.front();
    }

    void OnDestroy() override { engine::Runtime::Current().State<Slot>().quitting = true; }
    virtual void Init() = 0;

protected:
    static bool applicationIsQuitting() { return engine::Runtime::Current().State<Slot>().quitting; }

private:
    // The class's instance in one runtime.
    struct Slot {
        engine::Weak<T> instance;
        std::mutex lock;
        bool quitting = false;  // the instance has been destroyed
    };
};
