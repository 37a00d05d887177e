/*
 * Replaces whole files so that the target changes in one step, and reads them back. `replace`
 * depends on its order: the content is synced under the temporary name before the rename, or a
 * power cut could leave the new name on incomplete data. Until the rename, a failure costs only
 * the temporary file.
 */
#include "engine/services/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

bool failWith(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool writeAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // After a short write the next one starts at the first unwritten byte: 4 of 10 written
        // leaves 6 from offset 4.
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool DurableFile::replace(const std::string& path, const std::string& content, std::string* error, unsigned mode) {
    const std::string temp = path + kTempSuffix;
    // A temporary file left by a crash is truncated and reused; a symbolic link in its place makes
    // the open fail.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) return failWith(error, "cannot write " + temp);
    // The mode given to open is reduced by the umask; a key file must not stay readable by others.
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, content) || ::fsync(fd) != 0) {
        // Closing and unlinking may change errno, which `failWith` still needs for its message.
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = err;
        return failWith(error, "cannot write " + temp);
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return failWith(error, "cannot write " + temp);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        errno = err;
        return failWith(error, "cannot replace " + path);
    }
    // The rename itself is durable only once the folder's entry is on disk.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent part, so the current folder is synced.
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<std::string> DurableFile::read(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file is not an error: it gives an empty string, not nullopt.
    if (in.bad()) return std::nullopt;
    return out.str();
}

bool DurableFile::makeFolder(const std::string& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Judged by what is there now, as create_directories also returns false for a folder that
    // already exists.
    if (std::filesystem::is_directory(path, ec)) return true;
    if (error) *error = "cannot make the folder " + path;
    return false;
}

}  // namespace engine
