// Reads arbitrary text as the atlas, the key bindings and a capped file: the readers must log and
// go on, never crash, and never read past the size they are given.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/input/InputBindings.hpp"
#include "engine/render/SpriteAtlas.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = [] {
        engine::Log::SetLevel(engine::LogLevel::None);
        return std::filesystem::temp_directory_path() / ("bricklands-asset-fuzz-" + std::to_string(getpid()));
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SpriteAtlas().LoadText(text, "fuzz atlas", ".");
    engine::InputBindings::Parse(text, "fuzz input");
    // The first byte sets the cap, so both sides of it are tried.
    const std::uintmax_t cap = size > 0 ? data[0] : 0;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(size));
    const auto read = engine::Resources::ReadText(file, cap);
    if (read.has_value() != (size <= cap) || (read && *read != text)) std::abort();
    return 0;
}
