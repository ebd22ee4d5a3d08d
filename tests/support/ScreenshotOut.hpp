#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

// Where a screenshot test writes its picture: the folder named by BRICKLANDS_SCREENSHOT_DIR when
// it is set (to look at the screens), else the test's own temporary folder.
inline std::filesystem::path ScreenshotFile(const std::filesystem::path& fallbackDir, const std::string& name) {
    const char* dir = std::getenv("BRICKLANDS_SCREENSHOT_DIR");
    const std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : fallbackDir;
    std::filesystem::create_directories(folder);
    return folder / name;
}
