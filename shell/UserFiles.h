// The player's own files: where they live and how they are written. The game's data folder is
// never written; these files may be deleted at any time and the game starts with defaults.
#pragma once

#include <string>

namespace shell {

// $XDG_CONFIG_HOME/velkaronde, else $HOME/.config/velkaronde. A relative XDG_CONFIG_HOME is
// ignored, as the XDG rules say. "" when neither gives an absolute folder.
std::string ConfigFolder(const char* xdgConfigHome, const char* home);
// The same, from the environment.
std::string ConfigFolder();

// Replaces the file at path with contents so that a crash at any moment leaves either the old
// file or the new one, whole: the text goes to a temporary file in the same folder, is flushed
// to the disk, and is renamed over the old file. Missing folders are made. On failure the old
// file is untouched, the temporary file is removed, and error (if given) says what failed.
// rename is the call that swaps the files (tests pass one that fails).
using RenameFunction = int (*)(const char* from, const char* to);
bool WriteFileAtomically(const std::string& path, const std::string& contents,
                         std::string* error = nullptr, RenameFunction rename = nullptr);

// The whole file; false when it cannot be read (missing is ENOENT in *errorNumber).
bool ReadWholeFile(const std::string& path, std::string* contents, int* errorNumber = nullptr);

} // namespace shell
