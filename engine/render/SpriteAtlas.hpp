#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// One picture on a sheet: its texel rectangle (origin top-left of the sheet), the pivot as a
// fraction of the picture (y measured up from the bottom) and, for panels, nine-slice borders.
struct SpriteFrame {
    std::string name;
    int sheet = -1;  // a sheet id of SpriteAtlas::SheetId
    int x = 0, y = 0, w = 0, h = 0;
    float pivotX = 0.5f, pivotY = 0.5f;
    // The object scale the picture is drawn for: its size in the world is divided by it, so a
    // picture drawn for a sprite stretched 1.5 times upward shows square pixels at that scale.
    float formScaleX = 1, formScaleY = 1;
    std::array<int, 4> border{};  // left, top, right, bottom in texels
    bool sliced = false;
};

struct SpriteAnimation {
    std::string name;
    std::vector<const SpriteFrame*> frames;
    float fps = 12;
    bool loop = true;
};

// The index of every sprite picture and animation, read from sprites/atlas.json:
//   {"pixelsPerUnit": 16, "frames": {"Name": {"sheet": "hero.png", "x","y","w","h","pivotX","pivotY",
//                                             "formScale": [1, 1.5] (optional)}},
//    "animations": {"Run": {"frames": ["Name", ...], "fps": 12, "loop": true}},
//    "nineSlice": {"Images/panel": [left, top, right, bottom]}}
// Sheet paths are relative to the atlas's folder. Bad entries are logged and skipped.
class SpriteAtlas {
public:
    // The game's atlas, read from the asset root on first use (and again when the root changes).
    static SpriteAtlas& Global();
    // Forgets the game's atlas so that the next use reads it again (tests, a changed asset root).
    static void ResetGlobal();
    // Bumped whenever an atlas is (re)loaded, so cached frame pointers know to look again.
    static int Generation();

    // Replaces the contents; false (and a log line) when the file is missing or not an atlas.
    bool LoadFile(const std::filesystem::path& file);
    bool LoadText(std::string_view text, std::string_view origin, const std::filesystem::path& sheetFolder);

    // The named picture, or nullptr; a missing name is logged once.
    const SpriteFrame* FindFrame(std::string_view name) const;
    const SpriteAnimation* FindAnimation(std::string_view name) const;
    // The named animation when there is one, or nullptr, without a log line (optional variants).
    const SpriteAnimation* FindOptionalAnimation(std::string_view name) const;
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    std::vector<std::string> FrameNames() const;

    // Sheets are named by their file path; ids are stable for the life of the process.
    static int SheetId(const std::string& file);
    static const std::string& SheetFile(int id);
    static int SheetCount();

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, SpriteFrame, Hash, std::equal_to<>> frames_;
    std::unordered_map<std::string, SpriteAnimation, Hash, std::equal_to<>> animations_;
    mutable std::unordered_set<std::string, Hash, std::equal_to<>> reportedMissing_;
    mutable std::unordered_set<std::string, Hash, std::equal_to<>> missingAnimations_;
    float pixelsPerUnit_ = 16;
};

}  // namespace engine
