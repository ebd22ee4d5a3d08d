/*
 * Finds the asset folder and reads files from it within size limits. Root searches once, on first
 * use, and keeps the result in gRoot; File builds its paths on that. ReadText loads a file itself,
 * while SizeWithin only checks one that another reader will open.
 */
#include "engine/core/Resources.hpp"

#include <unistd.h>

#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/core/AppIdentity.hpp"

namespace engine {
namespace {
std::filesystem::path gRoot;

std::filesystem::path ExecutableDir() {
    char buffer[4096];
    // readlink adds no terminating zero, so one byte is kept free for it.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return std::filesystem::current_path();
    buffer[n] = '\0';
    return std::filesystem::path(buffer).parent_path();
}

std::filesystem::path FindRoot() {
    const std::string& variable = AppIdentity::Get().assetsVariable;
    // A folder named by the environment wins and is taken as it is, without checking that it
    // exists.
    if (const char* env = variable.empty() ? nullptr : std::getenv(variable.c_str())) return env;
    const std::filesystem::path exe = ExecutableDir();
    // The build tree keeps assets/ beside the game (and its tests and benchmarks one folder down);
    // an installed game finds them where the build put them, relative to its own folder.
    for (const auto& candidate : {exe / "assets", exe / BRICKLANDS_INSTALLED_ASSETS, exe / "../assets",
                                  exe / "../../assets"}) {
        std::error_code ec;
        // The error code overload makes a folder that cannot be examined count as absent instead
        // of throwing.
        if (std::filesystem::is_directory(candidate, ec)) return std::filesystem::weakly_canonical(candidate, ec);
    }
    // Nothing was found; this path at least shows up in the log lines of the reads that fail.
    return exe / "assets";
}
}  // namespace

const std::filesystem::path& Resources::Root() {
    if (gRoot.empty()) gRoot = FindRoot();
    return gRoot;
}

// An empty path makes the next Root call search again.
void Resources::SetRoot(std::filesystem::path root) { gRoot = std::move(root); }

std::filesystem::path Resources::File(std::string_view relative) { return Root() / std::string(relative); }

std::optional<std::filesystem::path> Resources::FirstUnreadable(const std::vector<std::string>& relative) {
    for (const std::string& name : relative) {
        const std::filesystem::path file = File(name);
        std::error_code ec;
        std::ifstream in(file, std::ios::binary);
        // Opening a directory can succeed on Linux, hence the separate test. Peeking meets the end
        // at once in an empty file.
        if (!in || std::filesystem::is_directory(file, ec) || in.peek() == std::ifstream::traits_type::eof()) {
            return file;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadText(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Resources: cannot read " + file.string());
        return std::nullopt;
    }
    // Read in pieces up to one byte past the cap: the size a file claims is not trusted (a device
    // has none).
    std::string text;
    char buffer[64 * 1024];
    // Stops after the first piece that passes the cap, so an endless input costs at most one
    // buffer more. With a cap of 10, a file of 10 bytes is returned and one of 11 refused.
    while (in && text.size() <= maxBytes) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and fails the stream, but its gcount bytes still
        // belong to the text.
        text.append(buffer, static_cast<size_t>(in.gcount()));
    }
    if (text.size() > maxBytes) {
        Log::Error("Resources: " + file.string() + " is larger than " + std::to_string(maxBytes) + " bytes; not read");
        return std::nullopt;
    }
    return text;
}

bool Resources::SizeWithin(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    std::error_code ec;
    // Links are followed, so a link to a device is refused here, as are folders and missing files.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error("Resources: " + file.string() + " is not a file; not read");
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes) {
        Log::Error("Resources: " + file.string() + " is larger than " + std::to_string(maxBytes) + " bytes; not read");
        return false;
    }
    return true;
}

}  // namespace engine
