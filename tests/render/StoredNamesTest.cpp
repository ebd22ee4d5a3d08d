/*
 * Gathers the picture and animation state names in the shipped scene and prefab JSON and looks
 * each one up in the shipped atlas, so a misspelt name fails here. It needs no runtime, only the
 * files in the source tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/render/SpriteAtlas.hpp"

namespace {
// Every picture and animation state named in the shipped scenes and stored trees.
void Collect(const nlohmann::json& node, std::set<std::string>& pictures, std::set<std::string>& states) {
    // Keys are matched at any depth, since components sit inside nested children. Strings and
    // numbers are neither object nor array, which ends the recursion.
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it->is_string() && (it.key() == "sprite")) pictures.insert(it->get<std::string>());
            if (it->is_string() && it.key() == "entryState") states.insert(it->get<std::string>());
            // Entries that are not strings, such as null, are passed over.
            if (it.key() == "sprites" && it->is_array()) {
                for (auto& s : *it) {
                    if (s.is_string()) pictures.insert(s.get<std::string>());
                }
            }
            Collect(*it, pictures, states);
        }
    } else if (node.is_array()) {
        for (auto& child : node) Collect(child, pictures, states);
    }
}
}  // namespace

TEST(StoredNames, EveryPictureAndStateNamedInTheAssetsExists) {
    const std::filesystem::path assets = std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "assets";
    engine::SpriteAtlas atlas;
    ASSERT_TRUE(atlas.LoadFile(assets / "sprites/atlas.json"));
    std::set<std::string> pictures, states;
    int files = 0;
    for (const char* folder : {"scenes", "prefabs"}) {
        for (auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // Malformed JSON makes parse throw, which fails the test too.
            Collect(nlohmann::json::parse(text.str()), pictures, states);
            ++files;
        }
    }
    // Had no files or keys been found, the loops below would check nothing and pass.
    EXPECT_GT(files, 4);
    EXPECT_FALSE(pictures.empty());
    for (const std::string& p : pictures) EXPECT_NE(atlas.FindFrame(p), nullptr) << "picture " << p;
    for (const std::string& s : states) EXPECT_NE(atlas.FindAnimation(s), nullptr) << "animation " << s;
}
