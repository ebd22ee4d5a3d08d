#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// One compiled GNU gettext catalogue (a .mo file, as msgfmt writes it): the translation of each
// English text. Read whole into memory; the C library's gettext and its process-wide locale are
// not involved, so a language can change while the game runs.
class MoCatalogue {
public:
    // Reads a .mo file of either byte order. On a missing, damaged or oversized file returns
    // false with one log line naming it, and the catalogue stays empty.
    bool LoadFile(const std::filesystem::path& file);
    // The same from the file's bytes; `name` is used in the log line.
    bool LoadBytes(std::string_view bytes, std::string_view name);

    // The translation of `msgid`, or nullptr when the catalogue has none (or an empty one).
    // Plural entries answer with their first form.
    const std::string* Find(std::string_view msgid) const;
    size_t size() const { return entries_.size(); }
    // A field of the header entry ("Language" -> "vi"), empty when absent.
    std::string HeaderField(std::string_view name) const;

    static constexpr std::uintmax_t MAX_BYTES = 4u << 20;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> entries_;
    std::string header_;
};

}  // namespace engine
