#include "shell/UserFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace shell {

namespace {

bool Fail(std::string* error, const std::string& what, int errorNumber) {
    if (error != nullptr) {
        *error = what + ": " + std::strerror(errorNumber);
    }
    return false;
}

bool WriteAll(int fd, const std::string& contents) {
    const char* p = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string ConfigFolder(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        return std::string(xdgConfigHome) + "/velkaronde";
    }
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.config/velkaronde";
    }
    return "";
}

std::string ConfigFolder() {
    return ConfigFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* error,
                         RenameFunction rename) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return Fail(error, "cannot make " + folder.string(), ec.value());
    }
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return Fail(error, "cannot write in " + folder.string(), errno);
    }
    temp = name.data();
    // mkstemp makes the file for its owner only; the player's files are as readable as the
    // rest of their home.
    ::fchmod(fd, 0644);
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + temp, err);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + temp, err);
    }
    if ((rename != nullptr ? rename : ::rename)(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "cannot replace " + path, err);
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string* contents, int* errorNumber) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errorNumber != nullptr) {
            *errorNumber = errno;
        }
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    *contents = text.str();
    return true;
}

} // namespace shell
