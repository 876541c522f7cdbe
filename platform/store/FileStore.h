// Where the game's files are read from, under the paths Files.cpp hands it (normalised, relative
// to the data root: "file/graph/player.png"). Two stores, one per build: the desktop build reads
// through PhysicsFS and also opens `.dat` archives (ArchiveStore.cpp); the web build reads the
// plain folder the page preloads (FolderStore.cpp), archives being a desktop feature.
// Files.cpp serialises the calls; a store need not be thread-safe on its own beyond that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace file_store {

// The data root, and on the desktop every archive beside or under it. False when the files cannot
// start: with `problem` (one line naming the file) when the data cannot be used (the root is no
// folder, or `file.dat` is all the data and cannot be opened), else with a warning line.
bool Start(const std::filesystem::path& root, const std::string& archiveSuffix,
           std::string& problem);
void End();

enum class Kind { Missing, File, Other };
// What is at `name`; the size of a file. Missing sets `error`.
Kind Look(const std::string& name, std::int64_t& size, std::string& error);

struct File;
// A plain file for reading; null with a reason (a folder is refused).
File* Open(const std::string& name, std::string& error);
std::int64_t Length(File* file); // -1 when it cannot be told up front
// Bytes read (0 at the end), or -1 with a reason.
std::int64_t Read(File* file, void* buffer, std::size_t size, std::string& error);
void Close(File* file);

} // namespace file_store
