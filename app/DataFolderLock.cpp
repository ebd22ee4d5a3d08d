/*
 * Locks a file in the data folder and ties the lock to an object's life. The public Take opens the
 * file; the private one then owns the descriptor, closing it on failure or handing it to the
 * object.
 */
#include "app/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    // The error is not looked at here: without the folder, both opens below fail and report it.
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / FILE_NAME;
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A folder the game may only read still has its lock: an empty one opened for reading.
        const int readOnly = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (readOnly < 0) {
            error = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
            return nullptr;
        }
        return Take(readOnly, dir, error);
    }
    return Take(fd, dir, error);
}

std::unique_ptr<DataFolderLock> DataFolderLock::Take(int fd, const std::filesystem::path& dir, std::string& error) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The message is built before close, which may change errno.
        error = errno == EWOULDBLOCK ? "another Bricklands is using " + dir.string()
                                     : "cannot lock " + dir.string() + ": " + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { close(fd_); }
