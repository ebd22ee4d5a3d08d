#pragma once
#include <string>

namespace engine {

// Who the program running on the engine is: the names its files, its requests and its replays go
// by. The engine has no name of its own; the program tells it once, at the start of main, before
// anything opens a folder, a connection or a replay, and never changes it afterwards.
struct AppIdentity {
    // The folder of its files under the user's data and configuration folders, and the user
    // agent of its requests.
    std::string name = "app";
    // An environment variable that names one folder for all its files; empty: none.
    std::string dataDirVariable;
    // An environment variable that names its assets folder (before the folders beside the
    // program are looked at); empty: none.
    std::string assetsVariable;
    // The first word of its replay files.
    std::string replayHeader = "app-replay";

    static void Set(AppIdentity identity);
    // What was set; a program that never set one gets the neutral names above.
    static const AppIdentity& Get();
};

}  // namespace engine
