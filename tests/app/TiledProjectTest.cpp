/*
 * These tests hold the level editor's type descriptions against the game's own component data. One
 * asks TiledProject::Describe for every type and samples fields, kinds and default texts. The
 * other passes the same description to TiledProject::Files and compares each generated text with
 * the file committed under assets/levels.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/TiledProject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "support/GameFixture.hpp"

namespace {
class TiledProjectTest : public GameFixture {
protected:
    // The runtime is handed the address of a member of this class, so the destructor has to take
    // it back. Members here are destroyed before the base class, and the runtime comes from the
    // base.
    TiledProjectTest() { runtime->AddSystem(&physics); }
    ~TiledProjectTest() override { runtime->RemoveSystem(&physics); }

    // The result points into `types`, so that vector must outlive it. An unknown class and an
    // unknown field both give nullptr.
    const TiledProject::Property* Find(const std::vector<TiledProject::ObjectType>& types, const std::string& cls,
                                       const std::string& field) {
        for (const auto& t : types) {
            if (t.name != cls) continue;
            for (const auto& p : t.properties) {
                if (p.name == field) return &p;
            }
        }
        return nullptr;
    }
    engine::PhysicsWorld physics;
};
}  // namespace

// The editor's types are what the game reads: its fields, their kinds and the templates' values.
TEST_F(TiledProjectTest, EveryLevelObjectIsATypeWithItsFieldsKindsAndDefaults) {
    const auto types = TiledProject::Describe();
    ASSERT_GE(types.size(), 40u);
    struct Case {
        const char* cls;
        const char* field;
        const char* type;
        const char* value;
    };
    // Values are compared as the text the editor stores, whatever the kind: a velocity is the
    // string "2,0" and an unset object reference is "0".
    for (const Case& c : {Case{"BrickCoin", "numCoin", "int", "1"}, Case{"BrickCoin", "hide", "bool", "false"},
                          Case{"Pipe", "pipeOut", "object", "0"}, Case{"EnemyNam", "walkVelocity", "string", "2,0"},
                          Case{"Trampoline", "forceVelocityY", "float", "30"}, Case{"Boss", "blood", "int", "10"},
                          Case{"EnemyEch", "ignoreStar", "bool", "false"}}) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.field);
        const TiledProject::Property* p = Find(types, c.cls, c.field);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->type, c.type);
        EXPECT_EQ(p->value, c.value);
    }
    EXPECT_EQ(Find(types, "BrickCoin", "spriteRenderer"), nullptr) << "the template's own wiring is not placed";
}

// The committed project is what the registry makes now: run build/bricklands-tiled after a change.
TEST_F(TiledProjectTest, TheCommittedProjectIsUpToDate) {
    const auto files = TiledProject::Files(TiledProject::Describe());
    const std::filesystem::path levels = std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "assets" / "levels";
    for (const auto& [name, text] : files) {
        // Binary mode keeps line endings as they are, so the match is byte for byte. A file that
        // is absent reads as empty text and so counts as stale too.
        std::ifstream in(levels / name, std::ios::binary);
        std::stringstream committed;
        committed << in.rdbuf();
        EXPECT_EQ(committed.str(), text) << name << " is stale: run build/bricklands-tiled";
    }
}
