/*
 * Checks where the program looks for its saves, settings and assets, by changing environment
 * variables and asking again. ScopedEnv and ScopedIdentity alter state shared by the whole process
 * and put it back at the end of their scope, so they must be in place before the lookup under
 * test. Read and Write serve the last test, which works on real files in a temporary folder and
 * shows that asking for the configuration folder can also move a file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Resources.hpp"
#include "engine/platform/UserFolders.hpp"
#include "support/LogCapture.hpp"
#include "support/ScopedIdentity.hpp"
#include "support/TempDir.hpp"

using engine::UserFolders;

namespace {
// Sets (or, with nothing, unsets) an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is copied before the change, since setenv may invalidate the pointer getenv
    // returned. The name is kept as a bare pointer and must outlive the object; the tests pass
    // literals.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    // A variable that was unset before is unset again, not left empty. Objects on one variable may
    // be nested, as locals are destroyed in reverse order.
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A file that cannot be opened reads as an empty string, not as an error.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the caller goes on.
    std::ofstream(file) << text;
}
}  // namespace

TEST(UserFolders, SavesAndSettingsFollowTheOptionTheVariableOrXdg) {
    using Env = std::optional<std::string>;
    struct Case {
        const char* what;
        std::string option;
        Env dataDirVariable, xdgData, xdgConfig;
        std::string data, config;
    };
    // The rows run from the strongest source to the weakest. An option or the program's own
    // variable names one folder for both uses, taken as it stands; an XDG folder gets the
    // program's name added, so /xdg/data becomes /xdg/data/bricklands.
    const std::vector<Case> cases = {
        {"--data-dir holds both", "/run/a", "/env/b", "/xdg/data", "/xdg/config", "/run/a", "/run/a"},
        {"BRICKLANDS_DATA_DIR as --data-dir", "", "/env/b", "/xdg/data", "/xdg/config", "/env/b", "/env/b"},
        {"XDG folders", "", std::nullopt, "/xdg/data", "/xdg/config", "/xdg/data/bricklands", "/xdg/config/bricklands"},
        {"the home folder's defaults", "", std::nullopt, std::nullopt, std::nullopt, "/home/p/.local/share/bricklands",
         "/home/p/.config/bricklands"},
        {"relative XDG values are ignored", "", "", "data", "config", "/home/p/.local/share/bricklands",
         "/home/p/.config/bricklands"},
    };
    // A fixed home keeps the expected defaults independent of who runs the test.
    ScopedEnv home("HOME", "/home/p");
    for (const Case& c : cases) {
        // Made anew for each case and undone at its end, so no case sees the variables of the one
        // before.
        ScopedEnv own("BRICKLANDS_DATA_DIR", c.dataDirVariable);
        ScopedEnv data("XDG_DATA_HOME", c.xdgData);
        ScopedEnv config("XDG_CONFIG_HOME", c.xdgConfig);
        const UserFolders folders = UserFolders::Find(c.option);
        EXPECT_EQ(folders.data, c.data) << c.what;
        EXPECT_EQ(folders.config, c.config) << c.what;
    }
}

// The folders go by the name and the variable the program told the engine.
TEST(UserFolders, FollowTheProgramsName) {
    ScopedIdentity other("othergame");
    ScopedEnv home("HOME", "/home/p");
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    ScopedEnv config("XDG_CONFIG_HOME", "/xdg/config");
    ScopedEnv game("BRICKLANDS_DATA_DIR", "/env/game");
    ScopedEnv own("OTHER_GAME_DATA", std::nullopt);
    // The two folders are settled separately: data falls back to the home folder while config
    // takes its XDG value.
    UserFolders folders = UserFolders::Find("");
    EXPECT_EQ(folders.data, "/home/p/.local/share/othergame") << "another program's variable is not this one's";
    EXPECT_EQ(folders.config, "/xdg/config/othergame");
    // A second guard on the same variable: it goes first at the end and restores the unset state
    // that the earlier one made.
    ScopedEnv set("OTHER_GAME_DATA", "/env/other");
    folders = UserFolders::Find("");
    EXPECT_EQ(folders.data, "/env/other");
    EXPECT_EQ(folders.config, "/env/other");
}

TEST(UserFolders, TheAssetsFollowTheProgramsVariable) {
    // A copy, because the root is shared by the process and is about to be replaced.
    const std::filesystem::path shipped = engine::Resources::Root();
    {
        ScopedIdentity other("othergame");
        ScopedEnv game("BRICKLANDS_ASSETS", "/env/game-assets");
        ScopedEnv own("OTHER_GAME_ASSETS", "/env/other-assets");
        engine::Resources::SetRoot({});  // looked for again
        EXPECT_EQ(engine::Resources::Root(), "/env/other-assets");
    }
    // Put back after the block, when the identity and the variables are already restored, so later
    // tests find the shipped assets.
    engine::Resources::SetRoot(shipped);
}

// The key bindings once lived with the saves: the old file moves over once, and never replaces
// one already in the configuration folder.
TEST(UserFolders, MovesAnOldSettingsFileIntoTheConfigurationFolderOnce) {
    TempDir dir;
    const UserFolders folders{dir.path() / "data", dir.path() / "config"};
    Write(folders.data / "input.json", R"({"keys": {"Jump": ["W"]}})");
    {
        LogCapture log;
        // The question itself does the move, so the checks on both files come after it.
        EXPECT_EQ(folders.ConfigFolderFor("input.json"), folders.config);
        EXPECT_TRUE(log.Contains("Settings: moved "));
    }
    EXPECT_FALSE(std::filesystem::exists(folders.data / "input.json"));
    EXPECT_EQ(Read(folders.config / "input.json"), R"({"keys": {"Jump": ["W"]}})");

    // An old file turns up again while the configuration folder has its own: neither may be
    // overwritten or removed.
    Write(folders.data / "input.json", "an older copy");
    EXPECT_EQ(folders.ConfigFolderFor("input.json"), folders.config);
    EXPECT_EQ(Read(folders.config / "input.json"), R"({"keys": {"Jump": ["W"]}})") << "the newer file stays";
    EXPECT_EQ(Read(folders.data / "input.json"), "an older copy") << "and the old one is not lost";

    // Data and config are the same folder here, as with --data-dir, so the file is already in
    // place and must stay.
    const UserFolders one{dir.path() / "one", dir.path() / "one"};
    Write(one.data / "input.json", "{}");
    EXPECT_EQ(one.ConfigFolderFor("input.json"), one.config);
    EXPECT_TRUE(std::filesystem::exists(one.data / "input.json"));
}
