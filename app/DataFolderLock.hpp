#pragma once
#include <filesystem>
#include <memory>
#include <string>

// An exclusive hold on a data folder for the whole run, so two games never write one player's
// save over each other: a lock file (bricklands.lock) held with flock, let go when the holder
// ends, also when it is killed.
class DataFolderLock {
public:
    // The lock on `dir` (made when missing), or nothing with `error` set: another game holds it,
    // or the lock file cannot be made.
    static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& dir, std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* FILE_NAME = "bricklands.lock";

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    static std::unique_ptr<DataFolderLock> Take(int fd, const std::filesystem::path& dir, std::string& error);
    int fd_;
};
