/*
 * Feeds the level loader broken Tiled maps and checks what it logs and what it still builds. A
 * table of cases holds map text, expected log parts and a check on the result; one loop writes the
 * text into a temporary asset folder, loads it by its prefab path, steps the runtime once and
 * compares. The fixture points the global resource root at that folder and supplies the tileset
 * and object template the maps name. A second test covers level names that leave the levels folder
 * or lead to no file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/tilemap/Tilemap.hpp"
#include "level/LevelTestSetup.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {

// A 4 x 2 map with a row of tiles at the bottom, the given tilesets and objects.
std::string Map(const std::string& objects, const std::string& tilesets = R"([{"firstgid": 1, "source": "../tilesets/t.tsj"}])",
                const std::string& tileLayer = R"("data": [0, 0, 0, 0, 1, 1, 1, 1])") {
    // Tile data runs row by row from the top, so entry 7 is column 3, row 1 of the 4 wide map (7 =
    // 1 * 4 + 3), the cell where one case puts its bad tile id. The tile layer part is spliced in
    // with its keys, so a case can also add an encoding and a compression.
    return R"({"type": "map", "orientation": "orthogonal", "width": 4, "height": 2, "tilewidth": 16,
      "tileheight": 16, "infinite": false, "tilesets": )" +
           tilesets + R"(, "layers": [
        {"id": 1, "name": "Ground", "type": "tilelayer", "width": 4, "height": 2, )" +
           tileLayer + R"(},
        {"id": 2, "name": "Objects", "type": "objectgroup", "objects": [)" +
           objects + "]}]}";
}

// `properties` is a whole JSON array. The name stays empty, so the cases look the object up as
// "Thing" or, where no template exists, by its class "Nope".
std::string Thing(int id, const std::string& type, const std::string& properties = "[]") {
    return R"({"id": )" + std::to_string(id) + R"(, "name": "", "type": ")" + type +
           R"(", "x": 16, "y": 16, "width": 0, "height": 0, "point": true, "properties": )" + properties + "}";
}

struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> logged;  // parts of the log, besides the file name
    std::function<void(GameObject* level, Runtime& runtime)> check;
};

class LevelBadInputTest : public ::testing::Test {
protected:
    // The kinds must be registered before a template names LevelTestBrick, and the cache is
    // emptied so that no template read under another root is used.
    void SetUp() override {
        SetUpLevelLoading();
        Resources::SetRoot(dir.path());
        PrefabLoader::ClearCache();
        for (auto sub : {"levels", "tilesets", "prefabs/LevelObjects"}) std::filesystem::create_directories(dir.path() / sub);
        // Tile 0 alone is solid. With firstgid 1 the map's id 1 is tile 0, so the bottom row
        // collides, while 77 lies past the tileset's last id, 2.
        Write("tilesets/t.tsj", R"({"type": "tileset", "name": "t", "image": "t.png", "columns": 2, "tilecount": 2,
            "tilewidth": 16, "tileheight": 16, "tiles": [{"id": 0, "properties": [{"name": "solid", "type": "bool", "value": true}]}]})");
        Write("prefabs/LevelObjects/Thing.json", R"({"name": "Thing", "components": [{"type": "LevelTestBrick"}]})");
    }
    // Root and cache outlive the test, so both are reset here, while `dir` still exists.
    void TearDown() override {
        Resources::SetRoot({});
        PrefabLoader::ClearCache();
    }
    // The stream is a temporary, closed at the end of the statement, so the text is written out
    // before the loader opens the file.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir.path() / rel) << text; }
    TempDir dir;
};

// Needs a level that isn't null and has a "Ground" child. Solid neighbours share a box, so the
// four tiles of the bottom row count as 1, not 4.
int CountBoxes(GameObject* level) {
    int n = 0;
    for (Transform* t : level->transform().Find("Ground")->children()) n += t->gameObject().GetComponent<BoxCollider2D>() != nullptr;
    return n;
}

TEST_F(LevelBadInputTest, EachProblemIsLoggedWithFileAndObjectAndTheRestIsBuilt) {
    const std::vector<Case> cases = {
        {"not JSON", "{\"type\": \"map\", \"width\": 4,", {"Cannot parse"},
         [](GameObject* level, Runtime&) { EXPECT_EQ(level, nullptr); }},
        {"not a map", R"({"type": "tileset", "name": "t"})", {"not a Tiled map"},
         [](GameObject* level, Runtime&) { EXPECT_EQ(level, nullptr); }},
        {"infinite map", R"({"type": "map", "width": 4, "height": 2, "infinite": true})", {"infinite"},
         [](GameObject* level, Runtime&) { EXPECT_EQ(level, nullptr); }},
        {"unknown object class", Map(Thing(5, "Nope") + "," + Thing(6, "Thing")),
         {"object 5: ", "unknown object class \"Nope\""},
         [](GameObject* level, Runtime& rt) {
             // A failed ASSERT in a lambda returns from the lambda alone, so the cases after this
             // one still run.
             ASSERT_NE(level, nullptr);
             EXPECT_NE(rt.Find("Nope"), nullptr) << "an empty object keeps the place";
             EXPECT_NE(rt.Find("Thing"), nullptr);
             EXPECT_EQ(CountBoxes(level), 1);
         }},
        {"class naming a path", Map(Thing(5, "../../etc/x")), {"object 5: ", "bad class name"},
         [](GameObject* level, Runtime&) { EXPECT_NE(level, nullptr); }},
        {"link to a missing object",
         Map(Thing(5, "Thing", R"([{"name": "guildSkill", "type": "object", "value": 99}, {"name": "numCoin", "type": "int", "value": 2}])")),
         {"object 5: property \"guildSkill\": link to a missing object 99"},
         [](GameObject*, Runtime& rt) {
             auto* brick = rt.Find("Thing")->GetComponent<LevelTestBrick>();
             // The broken link stays null, and the property listed after it is still set.
             EXPECT_EQ(brick->guildSkill.Get(), nullptr);
             EXPECT_EQ(brick->numCoin, 2);
         }},
        {"wrong property types and unknown properties",
         Map(Thing(7, "Thing", R"([{"name": "numCoin", "type": "string", "value": "lots"},
                                  {"name": "colour", "type": "color", "value": "#ff0000ff"},
                                  {"name": "skillType", "type": "float", "value": 1e300},
                                  {"name": "hide", "type": "bool", "value": true}])")),
         {"object 7: property \"numCoin\": of type string cannot take \"lots\"", "object 7: unknown property \"colour\"",
          "object 7: property \"skillType\": of type float cannot take 1e+300"},
         [](GameObject*, Runtime& rt) {
             auto* brick = rt.Find("Thing")->GetComponent<LevelTestBrick>();
             // A refused value leaves the field at its default, and the last property in the list
             // still arrives.
             EXPECT_EQ(brick->numCoin, 0);
             EXPECT_EQ(brick->skillType, 0) << "a number no int can hold is refused";
             EXPECT_TRUE(brick->hide);
         }},
        {"missing tileset", Map(Thing(5, "Thing"), R"([{"firstgid": 1, "source": "../tilesets/none.tsj"}])"),
         {"tileset ../tilesets/none.tsj is missing"},
         [](GameObject* level, Runtime& rt) {
             ASSERT_NE(level, nullptr);
             EXPECT_EQ(CountBoxes(level), 0) << "nothing is known to be solid";
             // The four tiles stay painted although their tileset is missing; what is lost is the
             // collision.
             EXPECT_EQ(level->transform().Find("Ground")->gameObject().GetComponent<Tilemap>()->CountPainted(), 4);
             EXPECT_NE(rt.Find("Thing"), nullptr);
         }},
        {"tileset outside the assets", Map("", R"([{"firstgid": 1, "source": "../../../../etc/passwd"}])"),
         {"outside the asset folder"}, [](GameObject* level, Runtime&) { EXPECT_NE(level, nullptr); }},
        {"tile of no tileset", Map("", R"([{"firstgid": 1, "source": "../tilesets/t.tsj"}])", R"("data": [0, 0, 0, 0, 1, 1, 1, 77])"),
         {"tile id 77 at column 3, row 1 belongs to no tileset"},
         [](GameObject* level, Runtime&) { EXPECT_EQ(CountBoxes(level), 1); }},
        {"compressed tile data of another size",
         Map("", R"([{"firstgid": 1, "source": "../tilesets/t.tsj"}])",
             R"("encoding": "base64", "compression": "zstd", "data": "KLUv/SAgAQAA")"),
         {"broken zstd tile data"}, [](GameObject* level, Runtime&) { EXPECT_NE(level, nullptr); }},
        {"unknown compression",
         Map("", R"([{"firstgid": 1, "source": "../tilesets/t.tsj"}])",
             R"("encoding": "base64", "compression": "lz4", "data": "AAAA")"),
         {"unsupported encoding base64 with lz4"}, [](GameObject* level, Runtime&) { EXPECT_NE(level, nullptr); }},
        {"short tile data", Map("", R"([{"firstgid": 1, "source": "../tilesets/t.tsj"}])", R"("data": [1, 1])"),
         {"2 tiles for 8 cells"}, [](GameObject* level, Runtime&) { EXPECT_EQ(CountBoxes(level), 1); }},
        {"duplicate object ids", Map(Thing(5, "Thing") + "," + Thing(5, "Thing")), {"object 5: the id is used twice"},
         [](GameObject* level, Runtime&) { EXPECT_NE(level, nullptr); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so Find can't return an object left by an earlier one. It must
        // exist before Instantiate, which isn't handed a runtime.
        Runtime runtime;
        const std::string name = "Bad" + std::to_string(++n);
        Write("levels/" + name + ".tmj", c.text);
        LogCapture log;
        GameObject* level = PrefabLoader::Instantiate("Prefabs/Levels/" + name);
        runtime.Step();
        for (const std::string& part : c.logged) {
            bool found = false;
            for (const std::string& line : log.lines()) {
                // Part and file name must stand in the same line; which line it is doesn't matter.
                found |= line.find(part) != std::string::npos && line.find(name + ".tmj") != std::string::npos;
            }
            EXPECT_TRUE(found) << "no line with \"" << part << "\" and the file name; got " << log.lines().size()
                               << " lines" << (log.lines().empty() ? "" : ", first: " + log.lines().front());
        }
        // Reached even if a log part wasn't found, since EXPECT records the failure and goes on.
        c.check(level, runtime);
    }
}

TEST_F(LevelBadInputTest, LevelNamesCannotLeaveTheLevelsFolder) {
    Runtime runtime;
    // A valid map one folder above levels, right where "../secret" leads, so the null result can't
    // be put down to a missing or broken file.
    Write("secret.tmj", Map(""));
    LogCapture log;
    EXPECT_EQ(PrefabLoader::Instantiate("Prefabs/Levels/../secret"), nullptr);
    EXPECT_TRUE(log.Contains("not a level name"));
    EXPECT_EQ(PrefabLoader::Instantiate("Prefabs/Levels/Level99"), nullptr);
    EXPECT_TRUE(log.Contains("Level99.tmj: missing file"));
}

}  // namespace
