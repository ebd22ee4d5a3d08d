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
// quits) the accessor returns nullptr with a warning; a new runtime starts the class afresh.
template <typename T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (applicationIsQuitting()) {
            engine::Log::Warning("[Singleton] Instance '" + engine::DemangledName(typeid(T)) +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(lockObject());
        // A view closing this frame is gone already for its callers: the next access builds anew.
        if (T* existing = instance().Get(); existing && existing->IsAlive()) return existing;
        engine::Runtime& runtime = engine::Runtime::Current();
        auto found = runtime.FindObjectsOfType<T>(true);
        if (found.size() > 1) {
            engine::Log::Error(
                "[Singleton] Something went really wrong - there should never be more than 1 singleton! "
                "Reopenning the scene might fix it.");
            instance() = found.front();
            return found.front();
        }
        if (found.empty()) {
            engine::GameObject* holder = runtime.CreateObject("(Singleton) " + engine::DemangledName(typeid(T)));
            T* created = holder->AddComponent<T>();
            instance() = created;
            runtime.DontDestroyOnLoad(holder);
            engine::Log::Info("[Singleton] An instance of " + engine::DemangledName(typeid(T)) +
                              " is needed in the scene, so '" + holder->name +
                              "' was created with DontDestroyOnLoad.");
            created->Init();
            return created;
        }
        instance() = found.front();
        engine::Log::Info("[Singleton] Using instance already created: " + found.front()->gameObject()->name);
        return found.front();
    }

    void OnDestroy() override { quittingGeneration() = engine::Runtime::CurrentGeneration(); }
    virtual void Init() = 0;

protected:
    static bool applicationIsQuitting() {
        return quittingGeneration() != 0 && quittingGeneration() == engine::Runtime::CurrentGeneration();
    }

private:
    static engine::Weak<T>& instance() {
        static engine::Weak<T> value;
        return value;
    }
    static std::mutex& lockObject() {
        static std::mutex value;
        return value;
    }
    // The runtime in which the instance was destroyed; 0 while it was not.
    static long long& quittingGeneration() {
        static long long value = 0;
        return value;
    }
};
