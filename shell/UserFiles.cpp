#include "shell/UserFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

std::string DataHomeFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return std::string(xdgDataHome) + "/velkaronde";
    }
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/share/velkaronde";
    }
    return "";
}

std::string DataHomeFolder() {
    return DataHomeFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string PicturesFolder(const char* xdgConfigHome, const char* home) {
    if (home == nullptr || home[0] != '/') {
        return "";
    }
    const std::string config = xdgConfigHome != nullptr && xdgConfigHome[0] == '/'
                                   ? std::string(xdgConfigHome)
                                   : std::string(home) + "/.config";
    std::string text;
    if (!ReadWholeFile(config + "/user-dirs.dirs", &text)) {
        return "";
    }
    // XDG_PICTURES_DIR="$HOME/Pictures": a path relative to the home, or an absolute one.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        static const std::string kKey = "XDG_PICTURES_DIR=\"";
        if (line.compare(0, kKey.size(), kKey) != 0 || line.size() < kKey.size() + 1 ||
            line.back() != '"') {
            continue;
        }
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0) {
            value = std::string(home) + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            return "";
        }
        std::error_code ec;
        // Only a Pictures folder the player has; a home as "Pictures" means none is set.
        if (value == home || value == std::string(home) + "/" ||
            !std::filesystem::is_directory(value, ec)) {
            return "";
        }
        return value;
    }
    return "";
}

std::string PicturesFolder() {
    return PicturesFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::string StampedName(const std::string& prefix, std::time_t when, const std::string& suffix,
                        const std::function<bool(const std::string&)>& taken) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::string name = prefix + stamp + suffix;
    for (int n = 2; taken && taken(name) && n < 1000; ++n) {
        name = prefix + stamp + "-" + std::to_string(n) + suffix;
    }
    return name;
}

std::vector<std::string> OldestBeyond(const std::string& folder, const std::string& prefix,
                                      const std::string& suffix, std::size_t keep) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() + suffix.size() &&
            name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            names.push_back(name);
        }
    }
    // The names carry their date and time, so their order is their age.
    std::sort(names.begin(), names.end());
    if (names.size() <= keep) {
        return {};
    }
    names.resize(names.size() - keep);
    return names;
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
