// Builds a stored object tree from arbitrary text: the loader must log and go on, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"
#include "game/GameComponents.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::Log::SetLevel(engine::LogLevel::None);
        RegisterGameComponents();
        return true;
    }();
    (void)ready;
    engine::Runtime runtime;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PrefabLoader::BuildFromText(text, "fuzz");
    runtime.Step();
    return 0;
}
