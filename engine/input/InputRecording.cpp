/*
 * Turns recorded input into lines of text and back. ToText puts out four header lines, an optional
 * feel line, the changed frames and a closing "end"; Parse takes them in that same order and gives
 * up at the first line that does not fit. Save and Load add file access around those two, so the
 * format's rules stay in one place. HeldKeys makes a key mask in the form that a frame's keys
 * field holds.
 */
#include "engine/input/InputRecording.hpp"

#include <climits>
#include <fstream>
#include <sstream>

#include "engine/core/Resources.hpp"
#include "engine/core/AppIdentity.hpp"

namespace engine {
namespace {
constexpr int VERSION = 1;

char TypeLetter(PointerEvent::Type t) {
    switch (t) {
        case PointerEvent::Type::Down: return 'd';
        case PointerEvent::Type::Move: return 'm';
        case PointerEvent::Type::Up: return 'u';
    }
    // Gives the function a result when t is none of the three cases, with a letter that TypeOf can
    // read back.
    return 'd';
}

std::optional<PointerEvent::Type> TypeOf(const std::string& s) {
    if (s == "d") return PointerEvent::Type::Down;
    if (s == "m") return PointerEvent::Type::Move;
    if (s == "u") return PointerEvent::Type::Up;
    return std::nullopt;
}

// Reads "name value" into value; false when the line is something else.
template <typename T>
bool Header(std::istream& in, const char* name, T& value) {
    std::string line;
    if (!std::getline(in, line)) return false;
    std::istringstream words(line);
    std::string word;
    // The line must hold exactly two words: in "level 3 x" the x is left after the value, so eof()
    // is false and the line is refused. Trailing blanks are skipped first and do no harm.
    return static_cast<bool>(words >> word >> value) && word == name && (words >> std::ws).eof();
}

// Reads the pairs of a line "feel NAME VALUE ..." (the first word already read): at least one,
// each name once, each value a whole number of at least 0.
bool FeelPairs(std::istringstream& words, std::vector<std::pair<std::string, int>>& feel) {
    std::string name;
    while (words >> name) {
        // Read wider than the int it ends up in, so that 3000000000 is seen as too large and
        // refused instead of being cut down.
        long long value = -1;
        if (!(words >> value) || value < 0 || value > INT_MAX) return false;
        for (const auto& seen : feel) {
            if (seen.first == name) return false;
        }
        feel.emplace_back(name, static_cast<int>(value));
    }
    return !feel.empty() && words.eof();
}
}  // namespace

std::uint32_t InputRecording::HeldKeys() {
    std::uint32_t mask = 0;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        // Keys 0 and 2 held give 1 + 4 = 5. This shift and Parse's limit of 1u << Key::Count both
        // need fewer than 32 keys.
        if (Input::GetKey(static_cast<Key>(k))) mask |= 1u << k;
    }
    return mask;
}

std::string InputRecording::ToText() const {
    std::ostringstream out;
    out << AppIdentity::Get().replayHeader << " " << VERSION << "\nlevel " << level << "\nseed " << seed << "\nframes " << frames << "\n";
    if (!feel.empty()) {
        // Without pairs no line is written at all, because Parse refuses a feel line that has
        // none.
        out << "feel";
        for (const auto& [name, value] : feel) out << " " << name << " " << value;
        out << "\n";
    }
    for (const Frame& f : changes) {
        out << "f " << f.index << " k " << f.keys;
        for (const PointerEvent& p : f.pointers) {
            out << " p " << TypeLetter(p.type) << " " << p.fingerId << " " << p.position.x << " " << p.position.y;
        }
        out << "\n";
    }
    out << "end\n";
    return out.str();
}

bool InputRecording::Save(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::trunc);
    out << ToText();
    return static_cast<bool>(out);
}

std::optional<InputRecording> InputRecording::Parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    InputRecording r;
    int version = 0;
    // Header reads the name as one word, so replayHeader must not contain blanks. Another version
    // number ends here too, with the same message.
    if (!Header(in, AppIdentity::Get().replayHeader.c_str(), version) || version != VERSION) {
        error = "not a replay of this game (first line)";
        return std::nullopt;
    }
    // The order of these calls is the order of the lines, and || stops at the first that fails. A
    // count of 0 frames is accepted, but then no frame line can pass the index check below.
    if (!Header(in, "level", r.level) || !Header(in, "seed", r.seed) || !Header(in, "frames", r.frames) ||
        r.frames < 0) {
        error = "broken header";
        return std::nullopt;
    }
    std::string line;
    // Four lines are already read, so the loop's first line counts as 5. The place of the feel
    // line and the numbers in the messages rest on this.
    long long lineNumber = 4;
    while (std::getline(in, line)) {
        ++lineNumber;
        // The one way to succeed. Text after "end" is not looked at.
        if (line == "end") return r;
        std::istringstream words(line);
        // The feel line may only come before the first frame, once.
        if (lineNumber == 5 && line.rfind("feel ", 0) == 0) {
            std::string tag;
            words >> tag;
            if (!FeelPairs(words, r.feel)) {
                error = "broken feel line at line 5";
                return std::nullopt;
            }
            continue;
        }
        std::string tag, keysTag;
        Frame f;
        // Indexes must rise strictly and stay below the frame count: with 3600 frames, 3599 is the
        // last that passes, and a second line for frame 12 is refused. The limit on keys refuses a
        // mask with a bit that no Key has.
        if (!(words >> tag >> f.index >> keysTag >> f.keys) || tag != "f" || keysTag != "k" || f.index < 0 ||
            f.index >= r.frames || (!r.changes.empty() && f.index <= r.changes.back().index) ||
            f.keys >= (1u << static_cast<int>(Key::Count))) {
            error = "broken frame at line " + std::to_string(lineNumber);
            return std::nullopt;
        }
        std::string p;
        // Each round takes five words: p, letter, finger, x and y. A group cut short or a word
        // other than p is an error, so the line is either understood to its end or refused.
        while (words >> p) {
            std::string type;
            PointerEvent e;
            std::optional<PointerEvent::Type> t;
            if (p != "p" || !(words >> type >> e.fingerId >> e.position.x >> e.position.y) || !(t = TypeOf(type))) {
                error = "broken pointer event at line " + std::to_string(lineNumber);
                return std::nullopt;
            }
            e.type = *t;
            f.pointers.push_back(e);
        }
        r.changes.push_back(std::move(f));
    }
    // Running out of lines fails even when each frame so far was good; otherwise a cut file would
    // play as a complete run.
    error = "the recording is cut short (no end line)";
    return std::nullopt;
}

std::optional<InputRecording> InputRecording::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // The error_code form gives false instead of throwing when the path cannot be examined, so
    // that case ends here as well.
    if (!std::filesystem::exists(file, ec)) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    auto text = Resources::ReadText(file, Resources::MAX_REPLAY_BYTES);
    if (!text) {
        error = "cannot read " + file.string() + " (or it is larger than " + std::to_string(Resources::MAX_REPLAY_BYTES) +
                " bytes)";
        return std::nullopt;
    }
    return Parse(*text, error);
}

}  // namespace engine
