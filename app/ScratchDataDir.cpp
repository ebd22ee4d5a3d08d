/*
 * Makes a uniquely named folder under the system's temporary directory; any failure leaves the
 * path empty, and the destructor then removes nothing.
 */
#include "app/ScratchDataDir.hpp"

#include <cstdlib>
#include <string>

ScratchDataDir::ScratchDataDir() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "bricklands-run-XXXXXX").string();
    if (!ec && mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDataDir::~ScratchDataDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
