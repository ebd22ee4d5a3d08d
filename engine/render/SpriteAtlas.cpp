/*
 * Parses atlas JSON into frames and animations that are then looked up by name. LoadText fills the
 * frames first, because nine-slice borders and animations refer to them by name, and animations
 * keep plain pointers into the frame map. Clearing or replacing an atlas ends those pointers and
 * the ones callers cache, so a process-wide generation counter tells holders to look again. Sheet
 * files sit in a separate list shared by all atlases, which hands out ids and outlasts any one
 * atlas.
 */
#include "engine/render/SpriteAtlas.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/JsonDepth.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace engine {
namespace {
std::unique_ptr<SpriteAtlas> gGlobal;
std::filesystem::path gGlobalRoot;  // the asset root the game's atlas was read from
// Shared by all atlases, so loading a second one also makes holders of the first one's frames look
// theirs up again.
int gGeneration = 0;

// The index of a file is its sheet id, so entries are appended and never removed or reordered.
std::vector<std::string>& Sheets() {
    static std::vector<std::string> sheets;
    return sheets;
}

// Numbers of the atlas are bounded to what a sheet can hold; others read as the fallback.
constexpr double MAX_PIXELS = 1 << 16;
constexpr double MAX_FPS = 1000;
constexpr double MAX_PIVOT = 64;  // in frame sizes, either way

// Replaces rather than clamps: with a range of 0 to 1000 and a fallback of 0, the number 2000
// gives 0, as do a missing key and a string.
double NumberOf(const nlohmann::json& o, const char* key, double fallback, double low, double high) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return std::isfinite(v) && v >= low && v <= high ? v : fallback;
}
// A rectangle's number; one out of range reads as -1, which the rectangle check refuses.
int IntOf(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    // A missing x or y thus means the sheet's edge, while a missing w or h gives a size of 0,
    // which the rectangle check refuses.
    if (it == o.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    // The range is checked before the cast, since casting a double that does not fit an int is
    // undefined. Fractions are cut off: 12.7 gives 12.
    return std::isfinite(v) && v >= 0 && v <= MAX_PIXELS ? static_cast<int>(v) : -1;
}
float FloatOf(const nlohmann::json& o, const char* key, float fallback, double low, double high) {
    return static_cast<float>(NumberOf(o, key, fallback, low, high));
}
}  // namespace

SpriteAtlas& SpriteAtlas::Global() {
    // The result of LoadFile is not looked at: the atlas object stays even when it is empty, so a
    // missing file is not tried again at every call.
    if (!gGlobal || gGlobalRoot != Resources::Root()) {
        gGlobalRoot = Resources::Root();
        gGlobal = std::make_unique<SpriteAtlas>();
        gGlobal->LoadFile(Resources::File("sprites/atlas.json"));
    }
    return *gGlobal;
}

void SpriteAtlas::ResetGlobal() {
    gGlobal.reset();
    ++gGeneration;
}

int SpriteAtlas::Generation() { return gGeneration; }

// Compares the plain strings, so callers normalise the path first; two spellings of one file would
// get two ids.
int SpriteAtlas::SheetId(const std::string& file) {
    auto& sheets = Sheets();
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i] == file) return static_cast<int>(i);
    }
    sheets.push_back(file);
    return static_cast<int>(sheets.size() - 1);
}

// An id that was never handed out makes at() throw, -1 included, as it turns into a huge index.
// The reference holds only until a new sheet is added, because the vector may then move its
// strings.
const std::string& SpriteAtlas::SheetFile(int id) { return Sheets().at(static_cast<size_t>(id)); }
int SpriteAtlas::SheetCount() { return static_cast<int>(Sheets().size()); }

bool SpriteAtlas::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error code passed in, exists() does not throw; a failed check counts as a missing
    // file.
    if (!std::filesystem::exists(file, ec)) {
        Log::Warning("SpriteAtlas: no atlas at " + file.string() + ", pictures show as placeholders");
        frames_.clear();
        animations_.clear();
        ++gGeneration;
        return false;
    }
    auto text = Resources::ReadText(file);
    if (!text) return false;
    return LoadText(*text, file.string(), file.parent_path());
}

bool SpriteAtlas::LoadText(std::string_view text, std::string_view origin, const std::filesystem::path& sheetFolder) {
    frames_.clear();
    animations_.clear();
    reportedMissing_.clear();
    missingAnimations_.clear();
    // Counted before anything can fail: the clears above have already ended the old frames, so
    // cached pointers are stale even if this text is refused.
    ++gGeneration;
    if (!JsonDepth::Within(text)) {
        Log::Error("SpriteAtlas: " + JsonDepth::TooDeep(origin));
        return false;
    }
    // The last argument turns exceptions off; broken text comes back as a discarded value instead.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("SpriteAtlas: " + std::string(origin) + " is not a JSON object");
        return false;
    }
    pixelsPerUnit_ = FloatOf(doc, "pixelsPerUnit", 16, 0, MAX_PIXELS);
    // Zero lies inside the range given to FloatOf, so it is stopped here, before SpriteRenderer
    // divides by it.
    if (pixelsPerUnit_ <= 0) {
        Log::Error("SpriteAtlas: " + std::string(origin) + ": pixelsPerUnit must be positive, using 16");
        pixelsPerUnit_ = 16;
    }
    if (auto it = doc.find("frames"); it != doc.end() && it->is_object()) {
        for (auto& [name, f] : it->items()) {
            if (!f.is_object() || !f.contains("sheet") || !f["sheet"].is_string()) {
                Log::Error("SpriteAtlas: " + std::string(origin) + ": frame " + name + " has no sheet");
                continue;
            }
            SpriteFrame frame;
            frame.name = name;
            frame.sheet = SheetId((sheetFolder / f["sheet"].get<std::string>()).lexically_normal().string());
            frame.x = IntOf(f, "x");
            frame.y = IntOf(f, "y");
            frame.w = IntOf(f, "w");
            frame.h = IntOf(f, "h");
            frame.pivotX = FloatOf(f, "pivotX", 0.5f, -MAX_PIVOT, MAX_PIVOT);
            frame.pivotY = FloatOf(f, "pivotY", 0.5f, -MAX_PIVOT, MAX_PIVOT);
            if (auto form = f.find("formScale"); form != f.end()) {
                // Both numbers must be above 0, as picture sizes are divided by them. A bad pair
                // is logged but the frame is kept at scale 1, unlike a bad rectangle, which drops
                // the frame.
                if (form->is_array() && form->size() == 2 && (*form)[0].is_number() && (*form)[1].is_number() &&
                    (*form)[0].get<double>() > 0 && (*form)[1].get<double>() > 0 &&
                    (*form)[0].get<double>() <= MAX_PIVOT && (*form)[1].get<double>() <= MAX_PIVOT) {
                    frame.formScaleX = (*form)[0].get<float>();
                    frame.formScaleY = (*form)[1].get<float>();
                } else {
                    Log::Error("SpriteAtlas: " + std::string(origin) + ": frame " + name + " has a bad formScale");
                }
            }
            if (frame.w <= 0 || frame.h <= 0 || frame.x < 0 || frame.y < 0) {
                Log::Error("SpriteAtlas: " + std::string(origin) + ": frame " + name + " has a bad rectangle");
                continue;
            }
            frames_.emplace(name, std::move(frame));
        }
    }
    if (auto it = doc.find("nineSlice"); it != doc.end() && it->is_object()) {
        for (auto& [name, b] : it->items()) {
            auto frame = frames_.find(name);
            if (frame == frames_.end() || !b.is_array() || b.size() != 4) {
                Log::Error("SpriteAtlas: " + std::string(origin) + ": bad nine-slice entry " + name);
                continue;
            }
            for (size_t i = 0; i < 4; ++i) {
                // A border that is no number counts as 0, and others are clamped: -3 becomes 0.
                const double v = b[i].is_number() ? b[i].get<double>() : 0;
                frame->second.border[i] = std::isfinite(v) ? static_cast<int>(std::clamp(v, 0.0, MAX_PIXELS)) : 0;
            }
            frame->second.sliced = true;
        }
    }
    if (auto it = doc.find("animations"); it != doc.end() && it->is_object()) {
        for (auto& [name, a] : it->items()) {
            if (!a.is_object() || !a.contains("frames") || !a["frames"].is_array()) {
                Log::Error("SpriteAtlas: " + std::string(origin) + ": animation " + name + " has no frames");
                continue;
            }
            SpriteAnimation anim;
            anim.name = name;
            // The fallback 0 marks a rate that is missing or refused. Both end as 12, but only a
            // key that is present gets the log line: 2000 is logged, no fps at all is not.
            anim.fps = FloatOf(a, "fps", 0, 0, MAX_FPS);
            if (anim.fps <= 0) {
                if (a.contains("fps")) {
                    Log::Error("SpriteAtlas: " + std::string(origin) + ": animation " + name + " has a rate out of range (0 to " +
                               std::to_string(static_cast<int>(MAX_FPS)) + " frames a second); using 12");
                }
                anim.fps = 12;
            }
            anim.loop = a.value("loop", true);
            for (auto& f : a["frames"]) {
                auto frame = f.is_string() ? frames_.find(f.get<std::string>()) : frames_.end();
                if (frame == frames_.end()) {
                    Log::Error("SpriteAtlas: " + std::string(origin) + ": animation " + name + " names a missing frame");
                    continue;
                }
                // The pointer stays good while the map grows, as unordered_map does not move its
                // elements. It ends when frames_ is cleared, which is why animations_ is always
                // cleared along with it.
                anim.frames.push_back(&frame->second);
            }
            // Kept even if all its names were missing, so an animation can have an empty frame
            // list.
            animations_.emplace(name, std::move(anim));
        }
    }
    return true;
}

// The names come in the hash map's order, which is unspecified; sort them where order matters.
std::vector<std::string> SpriteAtlas::FrameNames() const {
    std::vector<std::string> names;
    names.reserve(frames_.size());
    for (const auto& [name, frame] : frames_) names.push_back(name);
    return names;
}

const SpriteFrame* SpriteAtlas::FindFrame(std::string_view name) const {
    // An empty name means no picture is wanted, so it is not reported as missing.
    if (name.empty()) return nullptr;
    auto it = frames_.find(name);
    if (it != frames_.end()) return &it->second;
    // Looked up first: asked every frame, the set must not build a string each time.
    if (reportedMissing_.find(name) == reportedMissing_.end()) {
        reportedMissing_.emplace(name);
        Log::Warning("SpriteAtlas: missing picture " + std::string(name));
    }
    return nullptr;
}

const SpriteAnimation* SpriteAtlas::FindOptionalAnimation(std::string_view name) const {
    auto it = animations_.find(name);
    return it != animations_.end() ? &it->second : nullptr;
}

// Unlike in FindFrame, an empty name is looked up and reported like any other. The set of reported
// names is mutable, so this const lookup can add to it.
const SpriteAnimation* SpriteAtlas::FindAnimation(std::string_view name) const {
    auto it = animations_.find(name);
    if (it != animations_.end()) return &it->second;
    if (missingAnimations_.find(name) == missingAnimations_.end()) {
        missingAnimations_.emplace(name);
        Log::Warning("SpriteAtlas: missing animation " + std::string(name));
    }
    return nullptr;
}

}  // namespace engine
