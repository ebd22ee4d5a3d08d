#pragma once
#include <exception>
#include <mutex>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeName.hpp"
#include "engine/core/Weak.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/framework/PrefabAttribute.hpp"

// The single instance of a behaviour built from a stored resource (the sound player, every
// dialog view). The first access finds an object named after the class, or builds the class's
// PREFAB resource under the scene's "MainCanvas" (or "Canvas"), or makes an empty object; the
// caller always receives an instance. The instance is the current runtime's.
template <typename T>
class SingletonPrefab : public BaseBehaviour {
public:
    static T* Instance() {
        engine::Runtime& runtime = engine::Runtime::Current();
        Slot& slot = runtime.State<Slot>();
        std::lock_guard lock(slot.lock);
        // A view closing this frame is gone already for its callers: the next access builds anew.
        if (T* existing = slot.instance.Get(); existing && existing->IsAlive()) return existing;
        const std::string name = engine::ShortTypeName(typeid(T));
        engine::GameObject* obj = runtime.Find(name, true);
        bool madeHere = false;
        if (!obj) {
            if constexpr (requires { T::PREFAB; }) obj = BuildFromResource(runtime, name);
            madeHere = obj != nullptr;
        }
        if (!obj) {
            obj = runtime.CreateObject(name);
            madeHere = true;
        }
        if (madeHere) {
            runtime.DontDestroyOnLoad(obj);
            obj->name = name;
        }
        T* component = obj->GetComponent<T>();
        if (!component) component = obj->AddComponent<T>();
        slot.instance = component;
        return component;
    }

    static bool IsAwake() {
        if (!engine::Runtime::HasCurrent()) return false;
        const T* existing = engine::Runtime::Current().State<Slot>().instance.Get();
        return existing && existing->IsAlive();
    }

    void Load(engine::GameObject* parentObj) { SetParent(parentObj); }
    void SetParent(engine::GameObject* parentGO) {
        if (parentGO) transform().SetParent(&parentGO->transform(), false);
    }
    virtual void Reset() {}

private:
    static engine::GameObject* BuildFromResource(engine::Runtime& runtime, const std::string& className) {
        engine::GameObject* obj = nullptr;
        try {
            const std::string path = T::PREFAB.name.empty() ? className : std::string(T::PREFAB.name);
            obj = engine::PrefabLoader::Instantiate(path);
            if (!obj) AppUtils::LogError("SingletonPrefab: cannot build " + path);
            engine::GameObject* canvas = runtime.Find("MainCanvas");
            if (!canvas) canvas = runtime.Find("Canvas");
            if (obj && canvas) {
                obj->transform().SetParent(&canvas->transform(), false);
                obj->transform().localScale = {1, 1, 1};
                obj->transform().localPosition = {0, 0, 0};
                obj->transform().SetSiblingIndex(T::PREFAB.siblingIndex);
            }
        } catch (const std::exception& e) {
            AppUtils::LogError(e.what());
        }
        return obj;
    }
    // The class's instance in one runtime.
    struct Slot {
        engine::Weak<T> instance;
        std::mutex lock;
    };
};
