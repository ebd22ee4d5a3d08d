/*
 * Sets the application's identity, parses the options and hands over to RunGame, whose result
 * becomes the exit code. Bad options exit with 2; help and version print and exit with 0 before
 * that.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/GameApp.hpp"
#include "app/GameIdentity.hpp"
#include "engine/platform/Platform.hpp"

int main(int argc, char** argv) {
    engine::AppIdentity::Set(GameIdentity());
    std::string error;
    auto options = GameOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "bricklands: " << error << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << GameOptions::Help();
        return 0;
    }
    if (options->version) {
        std::cout << "bricklands " << engine::Platform::AppVersion() << "\n";
        return 0;
    }
    return RunGame(*options);
}
