/*
 * Works out where the player's files live, and reads, replaces and tidies them. The folder
 * functions turn environment variables into absolute paths, with "" for no usable folder.
 * WriteFileAtomically goes through a temporary file whose name has a fixed pattern, and
 * RemoveStaleTemporaryFiles looks for that same pattern, so the two must change together.
 * StampedName and OldestBeyond share the stamp format in the same way. None of the functions takes
 * a FolderLock itself: a caller that reads, changes and rewrites a file has to hold one across all
 * three steps.
 */
#include "shell/UserFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

namespace shell {

namespace {

// Returns false in every case, so that a caller can report and leave with one return statement.
// The error number is passed in because cleanup calls made before this one may have changed errno.
bool Fail(std::string* error, const std::string& what, int errorNumber) {
    if (error != nullptr) {
        *error = what + ": " + std::strerror(errorNumber);
    }
    return false;
}

// write may take only part of the text, so the loop moves on by what was accepted and offers the
// rest. A signal that interrupts it before anything is written (EINTR) is no failure. On false,
// errno still holds the reason, which the caller must save before its next system call.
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

// Uses a larger unit only when it divides evenly, so the text is exact: 1048576 gives "1 MB", 1536
// gives "1536 bytes" and 2048 gives "2 KB".
std::string SizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
        return std::to_string(bytes >> 20) + " MB";
    }
    if (bytes >= 1024 && bytes % 1024 == 0) {
        return std::to_string(bytes >> 10) + " KB";
    }
    return std::to_string(bytes) + " bytes";
}

} // namespace

FolderLock::FolderLock(const std::string& folder) {
    // The folder itself is opened and locked, so no lock file is left among the player's files.
    // O_CLOEXEC keeps a started program from inheriting the descriptor and holding the lock on
    // after this object is gone.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        return;
    }
    // Another game holds it for the few milliseconds of a save; one that hangs on to it for
    // longer is not waited for.
    for (int tries = 0; tries < 200; ++tries) {
        // LOCK_NB makes flock return at once when another process has the lock. With a 10 ms sleep
        // after each of up to 200 tries, the wait is bounded at about two seconds.
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            return;
        }
        // Only a lock held elsewhere or a signal is worth another try; other errors would come
        // back the same each time.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            break;
        }
        ::usleep(10000);
    }
    ::close(fd_);
    // Marks the lock as not had: Held() turns false and the destructor does not close the
    // descriptor a second time.
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        ::close(fd_); // lets go of the lock
    }
}

std::string ConfigFolder(const char* xdgConfigHome, const char* home) {
    // Testing the first character for '/' refuses a relative path and an empty variable alike, and
    // both fall through to the home folder.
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
    // Without an absolute home neither "$HOME" in the file nor the comparison with the home
    // further down could be worked out, so an absolute XDG_CONFIG_HOME alone is not enough.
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
        // The key includes the opening quote. The length test makes sure the quote at the end is a
        // second one: for a line that stops after the opening quote, the length given to substr
        // below would wrap around.
        if (line.compare(0, kKey.size(), kKey) != 0 || line.size() < kKey.size() + 1 ||
            line.back() != '"') {
            continue;
        }
        // Takes what stands between the quotes. With the home "/home/u", the value
        // "$HOME/Pictures" becomes "/home/u/Pictures" below.
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0) {
            value = std::string(home) + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            // The first line that matches decides: an unusable value ends the search instead of
            // trying later lines.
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

namespace {

// A stamp as StampedName writes it: the local date and time, "2026-12-15_13-05-09".
constexpr char kStampFormat[] = "%Y-%m-%d_%H-%M-%S";
// sizeof counts the terminating zero, hence the minus one: 19 characters. It has to match what
// kStampFormat produces, since AgeOf cuts names at this length.
constexpr std::size_t kStampLength = sizeof "2026-12-15_13-05-09" - 1;

// How old a stamped name is: its stamp, then its number within that second (the plain name is
// the first, then "-2", "-3"...); a name of another shape goes by its text alone.
struct NameAge {
    std::string stamp;
    long number = 1;
    std::string name;
    // Stamps run from year to second with fixed widths, so comparing them as text puts them in
    // order of time. The name comes last to keep the order definite when stamp and number are
    // equal.
    bool operator<(const NameAge& other) const {
        return stamp != other.stamp     ? stamp < other.stamp
               : number != other.number ? number < other.number
                                        : name < other.name;
    }
};

// The name must start with prefix and end with suffix without the two overlapping, which
// OldestBeyond checks first. For the middle "2026-12-15_13-05-09-12", 22 characters long, digits
// is 22 - 19 - 1 = 2 and the number is 12. As plain text "-12" would sort before "-2".
NameAge AgeOf(const std::string& name, const std::string& prefix, const std::string& suffix) {
    const std::string middle =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    NameAge age{middle, 1, name};
    const std::size_t digits = middle.size() > kStampLength ? middle.size() - kStampLength - 1 : 0;
    // At most six digits are accepted, which keeps std::stol within the range of long.
    if (digits > 0 && digits <= 6 && middle[kStampLength] == '-' &&
        middle.find_first_not_of("0123456789", kStampLength + 1) == std::string::npos) {
        age.stamp = middle.substr(0, kStampLength);
        age.number = std::stol(middle.substr(kStampLength + 1));
    }
    return age;
}

} // namespace

std::string StampedName(const std::string& prefix, std::time_t when, const std::string& suffix,
                        const std::function<bool(const std::string&)>& taken) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, kStampFormat, &local);
    std::string name = prefix + stamp + suffix;
    // An empty taken skips the loop, and the plain name is returned unasked. The count starts at 2
    // because the plain name is the first of its second, as AgeOf also assumes.
    for (int n = 2; taken && taken(name) && n < 1000; ++n) {
        name = prefix + stamp + "-" + std::to_string(n) + suffix;
    }
    return name;
}

// Only lists the names; removing them is left to the caller. A folder that cannot be opened gives
// an empty list, since the error code ends the loop instead of throwing.
std::vector<std::string> OldestBeyond(const std::string& folder, const std::string& prefix,
                                      const std::string& suffix, std::size_t keep) {
    namespace fs = std::filesystem;
    std::vector<NameAge> ages;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Strictly longer than both parts together, so prefix and suffix cannot overlap and
        // something is left between them for AgeOf.
        if (name.size() > prefix.size() + suffix.size() &&
            name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            ages.push_back(AgeOf(name, prefix, suffix));
        }
    }
    // The names carry their date and time (and their number within the second), so their order
    // is their age.
    std::sort(ages.begin(), ages.end());
    if (ages.size() <= keep) {
        return {};
    }
    std::vector<std::string> names;
    // With five names and keep 3, i takes the values 0 and 1: the two oldest go on the list.
    for (std::size_t i = 0; i + keep < ages.size(); ++i) {
        names.push_back(ages[i].name);
    }
    return names;
}

// The order of steps is what keeps the file whole: write, flush, close, rename, then flush the
// folder. Renaming before the flush could leave the new name on an incomplete file after a crash.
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
    // The temporary file sits beside the target because rename cannot move a file across file
    // systems.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp writes the chosen letters into the buffer it is given, so it needs a writable,
    // zero-terminated copy; temp then takes over the real name.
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
        // Saved first, because close and unlink may overwrite errno.
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + temp, err);
    }
    // Some file systems report a failed write only on close, so the old file is not replaced until
    // close has succeeded.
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
    // The new file is already in place here, so a folder that cannot be opened or flushed does not
    // turn the result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string* contents, int* errorNumber,
                   std::size_t maxBytes, std::string* problem) {
    const auto fail = [&](int err, const std::string& why) {
        if (errorNumber != nullptr) {
            *errorNumber = err;
        }
        if (problem != nullptr) {
            *problem = why;
        }
        return false;
    };
    // Non-blocking: opening a FIFO with no writer would wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        return fail(err, std::strerror(err));
    }
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the file checked is the one read
    // even if the path is replaced in between.
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(err, std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? fail(EISDIR, "a folder, not a file")
                                   : fail(EINVAL, "not a regular file");
    }
    const std::string tooLarge = "larger than " + SizeText(maxBytes);
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(EFBIG, tooLarge);
    }
    // The size may change while it is read: at most one byte beyond the limit is read.
    std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    while (got <= maxBytes) {
        // The buffer starts one byte larger than the reported size, so an unchanged file reaches
        // its end without growing it. For a reported size of 0 that turns out to have content, it
        // grows from 1 to 4098 bytes, never past maxBytes + 1.
        if (got == text.size()) {
            text.resize(std::min(maxBytes + 1, text.size() * 2 + 4096));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            const int err = errno;
            if (err == EINTR) {
                continue;
            }
            ::close(fd);
            return fail(err, std::strerror(err));
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The one byte allowed beyond the limit is what tells a file of exactly maxBytes from a larger
    // one.
    if (got > maxBytes) {
        return fail(EFBIG, tooLarge);
    }
    // Drops the unused end of the buffer. The caller's contents are assigned only now, so a failed
    // read leaves them as they were.
    text.resize(got);
    *contents = std::move(text);
    return true;
}

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& path, int maxAgeSeconds) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // mkstemp's pattern: the six X become letters and digits.
    const std::string prefix = "." + target.filename().string() + ".";
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> removed;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "settings.toml" the prefix ".settings.toml." has 15 characters, so only names of 21
        // are considered.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        struct stat st {};
        // lstat does not follow a symbolic link, so a link fails the regular-file test and stays.
        // A modification time in the future gives a negative age, which counts as young.
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            now - st.st_mtime < maxAgeSeconds) {
            continue;
        }
        if (::unlink(it->path().c_str()) == 0) {
            removed.push_back(name);
        }
    }
    return removed;
}

} // namespace shell
