// The player's own files: where they live and how they are written. The game's data folder is
// never written; these files may be deleted at any time and the game starts with defaults.
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace shell {

// $XDG_CONFIG_HOME/velkaronde, else $HOME/.config/velkaronde. A relative XDG_CONFIG_HOME is
// ignored, as the XDG rules say. "" when neither gives an absolute folder.
std::string ConfigFolder(const char* xdgConfigHome, const char* home);
// The same, from the environment.
std::string ConfigFolder();

// Where the player's runs and screenshots go: $XDG_DATA_HOME/velkaronde, else
// $HOME/.local/share/velkaronde; "" when neither gives an absolute folder.
std::string DataHomeFolder(const char* xdgDataHome, const char* home);
std::string DataHomeFolder();

// The player's Pictures folder as user-dirs.dirs in the config folder names it, when it is
// there; "" otherwise.
std::string PicturesFolder(const char* xdgConfigHome, const char* home);
std::string PicturesFolder();

// prefix + the local date and time + suffix ("run-2026-12-15_13-05-09.txt"); when `taken` says
// a name is in use, "-2", "-3"... goes before the suffix.
std::string StampedName(const std::string& prefix, std::time_t when, const std::string& suffix,
                        const std::function<bool(const std::string&)>& taken = {});
// The files in folder named prefix...suffix beyond the `keep` newest (by their stamps, then the
// number StampedName adds within one second), oldest first: the ones a rotation removes.
std::vector<std::string> OldestBeyond(const std::string& folder, const std::string& prefix,
                                      const std::string& suffix, std::size_t keep);

// Replaces the file at path with contents so that a crash at any moment leaves either the old
// file or the new one, whole: the text goes to a temporary file in the same folder, is flushed
// to the disk, and is renamed over the old file. Missing folders are made. On failure the old
// file is untouched, the temporary file is removed, and error (if given) says what failed.
// rename is the call that swaps the files (tests pass one that fails).
using RenameFunction = int (*)(const char* from, const char* to);
bool WriteFileAtomically(const std::string& path, const std::string& contents,
                         std::string* error = nullptr, RenameFunction rename = nullptr);

// The most the game reads of a player's file (settings, records): far beyond any real one.
constexpr std::size_t kMostPlayerFileBytes = std::size_t{1} << 20;

// The whole of a regular file of at most maxBytes; false when it cannot be read, with the
// reason in *errorNumber (ENOENT: there is no file) and, worded for a warning, in *problem.
// Anything but a regular file (a folder, a FIFO, a device such as /dev/zero) is refused
// without waiting or reading (EISDIR for a folder, EINVAL otherwise), and so is a file larger
// than maxBytes (EFBIG), after reading at most one byte beyond it.
bool ReadWholeFile(const std::string& path, std::string* contents, int* errorNumber = nullptr,
                   std::size_t maxBytes = kMostPlayerFileBytes, std::string* problem = nullptr);

// While it lives, no other game holding one on the same folder reads and rewrites the
// player's files there (flock on the folder). A lock not had within two seconds, or on a
// folder that cannot be opened, is done without.
class FolderLock {
  public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// Removes the temporary files WriteFileAtomically leaves when the game is killed in the middle
// of writing path (".settings.toml.XXXXXX" beside it) that are older than maxAgeSeconds: a
// younger one may be another running game's save in progress. The names removed.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& path, int maxAgeSeconds);

} // namespace shell
