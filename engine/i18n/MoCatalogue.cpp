/*
 * Turns the bytes of a compiled gettext catalogue into a hash map from English text to translation
 * and answers lookups from that map. LoadFile reads the file and passes the bytes to LoadBytes,
 * which settles the byte order, checks the header words and then copies the string pairs out one
 * by one. The map owns its strings, so the bytes can go once loading is over. Both loads clear the
 * old contents first, so a failed load leaves no translations from an earlier one.
 */
#include "engine/i18n/MoCatalogue.hpp"

#include <cstdint>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace engine {
namespace {
constexpr std::uint32_t MAGIC = 0x950412de;

std::uint32_t Swap(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

// Reads the 32-bit words of the file in the byte order its magic number shows.
struct Words {
    std::string_view bytes;
    bool swapped = false;
    std::optional<std::uint32_t> At(std::uint64_t offset) const {
        if (offset + 4 > bytes.size()) return std::nullopt;
        // Assembled byte by byte, so the result does not depend on the machine's own byte order.
        // The top byte is widened to unsigned first, because shifting a value of 0x80 or more by
        // 24 would overflow an int.
        std::uint32_t v = static_cast<unsigned char>(bytes[offset]) | (static_cast<unsigned char>(bytes[offset + 1]) << 8) |
                          (static_cast<unsigned char>(bytes[offset + 2]) << 16) |
                          (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + 3])) << 24);
        return swapped ? Swap(v) : v;
    }
    // The string whose length and offset sit at `entry` of a string table.
    std::optional<std::string_view> String(std::uint64_t entry) const {
        const auto length = At(entry), offset = At(entry + 4);
        // The >= also demands one byte after the string, its closing NUL: in a 100-byte file,
        // offset 90 with length 9 passes and length 10 fails.
        if (!length || !offset || std::uint64_t{*offset} + *length >= bytes.size()) return std::nullopt;
        return bytes.substr(*offset, *length);
    }
};
}  // namespace

bool MoCatalogue::LoadFile(const std::filesystem::path& file) {
    entries_.clear();
    header_.clear();
    auto bytes = Resources::ReadText(file, MAX_BYTES);
    return bytes && LoadBytes(*bytes, file.string());
}

bool MoCatalogue::LoadBytes(std::string_view bytes, std::string_view name) {
    entries_.clear();
    header_.clear();
    Words words{bytes};
    const auto magic = words.At(0);
    // Any other first word is taken as the opposite byte order for now; the second read below
    // decides. 0xde120495 swaps to the magic number, anything else still differs and is refused.
    if (magic && *magic != MAGIC) words.swapped = true;
    const auto checked = words.At(0), revision = words.At(4), count = words.At(8), originals = words.At(12),
               translations = words.At(16);
    if (!checked || *checked != MAGIC || !revision || (*revision >> 16) != 0 || !count || !originals || !translations) {
        Log::Error("MoCatalogue: " + std::string(name) + " is not a gettext catalogue");
        return false;
    }
    for (std::uint64_t i = 0; i < *count; ++i) {
        const auto msgid = words.String(*originals + i * 8), msgstr = words.String(*translations + i * 8);
        if (!msgid || !msgstr) {
            entries_.clear();
            Log::Error("MoCatalogue: " + std::string(name) + " is damaged (entry " + std::to_string(i) + " out of the file)");
            return false;
        }
        // A plural entry holds its forms after a NUL: the singular text is the key, the first form the answer.
        const std::string_view key = msgid->substr(0, msgid->find('\0'));
        // Without a NUL find gives npos, and substr then keeps the whole string.
        const std::string_view value = msgstr->substr(0, msgstr->find('\0'));
        // The entry with the empty msgid carries the catalogue's header fields, not a translation.
        if (key.empty()) {
            header_ = value;
        } else if (!value.empty()) {
            // Untranslated entries are left out, so Find returns nullptr for them. On a repeated
            // key emplace keeps the first.
            entries_.emplace(std::string(key), std::string(value));
        }
    }
    return true;
}

// The transparent hash lets the view be looked up without building a string. The pointer holds
// until the next load.
const std::string* MoCatalogue::Find(std::string_view msgid) const {
    auto it = entries_.find(msgid);
    return it == entries_.end() ? nullptr : &it->second;
}

std::string MoCatalogue::HeaderField(std::string_view name) const {
    // The colon and space belong to the match, so "Language" does not pick up a "Language-Team: "
    // line.
    const std::string prefix = std::string(name) + ": ";
    for (size_t start = 0; start < header_.size();) {
        size_t end = header_.find('\n', start);
        if (end == std::string::npos) end = header_.size();
        const std::string_view line = std::string_view(header_).substr(start, end - start);
        if (line.substr(0, prefix.size()) == prefix) return std::string(line.substr(prefix.size()));
        start = end + 1;
    }
    return {};
}

}  // namespace engine
