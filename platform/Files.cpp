// Files: the game's paths, the open-file handles and line reads, over the build's file store
// (store/FileStore.h: PhysicsFS with `.dat` archives on the desktop, the plain folder on the web).
//
// StartFiles hands the store the folder given to SetDataFolder, or else the working directory. The
// game and its tools look for their data first, in one search with one rule (app/DataFolder.h);
// a test or a bench that starts the platform on its own runs in the folder that holds its data.
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/PlatformInternal.h"
#include "platform/store/FileStore.h"

namespace fs = std::filesystem;

namespace {

// Archives stand in for folders as `<name>.dat`, next to them.
constexpr const char* kArchiveSuffix = ".dat";

struct OpenFile {
    file_store::File* file = nullptr;
    bool drained = false; // the store has nothing more to give
};

struct FilesState {
    // Held shared by whole-file reads (the image loader reads from worker threads), and
    // exclusively while the file system starts or ends, so it never ends under a read.
    std::shared_mutex running;
    std::mutex mutex; // the open files; taken after `running` where both are needed
    bool started = false;
    std::unordered_map<int, OpenFile> open;
    int nextHandle = 1;
};

// Both made once and never destroyed: EndPlatform also runs from exit() (PlatformCore.cpp), after
// the statics made since have already gone, and it ends the files.
FilesState& State() {
    static FilesState& state = *new FilesState;
    return state;
}

std::string& ChosenDataFolder() {
    static std::string& dir = *new std::string;
    return dir;
}

// Game paths look like "file/graph/player.png". The stores want forward slashes, no empty, "." or
// ".." parts and no leading slash; a ".." that would leave the data root makes the path invalid.
bool NormalisePath(const char* path, std::string& out) {
    if (path == nullptr || *path == '\0') {
        return false;
    }
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = path;; ++p) {
        const char c = *p;
        if (c == '/' || c == '\\' || c == '\0') {
            if (part == "..") {
                if (parts.empty()) {
                    return false;
                }
                parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
            if (c == '\0') {
                break;
            }
        } else {
            part += c;
        }
    }
    if (parts.empty()) {
        return false;
    }
    out.clear();
    for (const std::string& name : parts) {
        if (!out.empty()) {
            out += '/';
        }
        out += name;
    }
    return true;
}

fs::path DataRoot() {
    if (!ChosenDataFolder().empty()) {
        return ChosenDataFolder();
    }
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ec ? fs::path(".") : cwd;
}

std::string& LastDataProblem() {
    static std::string problem;
    return problem;
}

OpenFile* Find(FilesState& state, int handle) {
    auto it = state.open.find(handle);
    return it == state.open.end() ? nullptr : &it->second;
}

std::string TooLarge() {
    return "larger than " +
           std::to_string(platform_internal::kMaxFileBytes / (std::int64_t{1024} * 1024)) +
           " MB, which no file of the game is";
}

} // namespace

namespace platform_internal {

bool StartFiles() {
    EndFiles();
    FilesState& state = State();
    std::unique_lock<std::shared_mutex> exclusive(state.running);
    std::lock_guard<std::mutex> lock(state.mutex);
    LastDataProblem().clear();
    if (!file_store::Start(DataRoot(), kArchiveSuffix, LastDataProblem())) {
        return false;
    }
    state.started = true;
    return true;
}

void EndFiles() {
    FilesState& state = State();
    std::unique_lock<std::shared_mutex> exclusive(state.running);
    std::lock_guard<std::mutex> lock(state.mutex);
    for (auto& entry : state.open) {
        file_store::Close(entry.second.file);
    }
    state.open.clear();
    state.nextHandle = 1;
    if (state.started) {
        file_store::End();
        state.started = false;
    }
}

bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes, std::string& error) {
    bytes.clear();
    std::string name;
    if (!NormalisePath(path, name)) {
        error = "not a valid path";
        return false;
    }
    FilesState& state = State();
    std::shared_lock<std::shared_mutex> reading(state.running);
    if (!state.started) {
        error = "the file system is not started";
        return false;
    }
    file_store::File* file = file_store::Open(name, error);
    if (file == nullptr) {
        return false;
    }
    const std::int64_t length = file_store::Length(file);
    bool ok = true;
    if (length > kMaxFileBytes) {
        error = TooLarge();
        ok = false;
    } else if (length >= 0) {
        bytes.resize(static_cast<std::size_t>(length));
        const std::int64_t got = file_store::Read(file, bytes.data(), bytes.size(), error);
        if (got >= 0 && got != length) {
            error = "the file ended early";
        }
        ok = got == length;
    } else {
        // A length the store cannot tell up front: read until the end.
        unsigned char chunk[65536];
        std::int64_t got;
        while ((got = file_store::Read(file, chunk, sizeof chunk, error)) > 0) {
            if (static_cast<std::int64_t>(bytes.size()) + got > kMaxFileBytes) {
                error = TooLarge();
                got = -1;
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        ok = got == 0;
    }
    if (!ok) {
        bytes.clear();
    }
    file_store::Close(file);
    return ok;
}

bool DataPathExists(const char* path) {
    std::string name;
    if (!NormalisePath(path, name)) {
        return false;
    }
    FilesState& state = State();
    std::shared_lock<std::shared_mutex> reading(state.running);
    std::int64_t size = 0;
    std::string error;
    return state.started && file_store::Look(name, size, error) != file_store::Kind::Missing;
}

} // namespace platform_internal

void SetDataFolder(const char* dir) {
    ChosenDataFolder() = dir != nullptr ? dir : "";
    LastDataProblem().clear();
}

std::string DataProblem() {
    return LastDataProblem();
}

int StartDataFiles() {
    if (platform_internal::RunningHost() != nullptr) {
        return 0; // the whole platform runs, files and all
    }
    return platform_internal::StartFiles() ? 0 : -1;
}

void EndDataFiles() {
    if (platform_internal::RunningHost() != nullptr) {
        return; // EndPlatform's to end
    }
    platform_internal::EndSound(); // the lengths read
    platform_internal::EndFiles();
}

long FileSize(const char* path) {
    const char* shown = path != nullptr ? path : "(no path)";
    std::string name;
    if (!NormalisePath(path, name)) {
        LogWarning("cannot find %s: not a valid path", shown);
        return -1;
    }
    FilesState& state = State();
    std::shared_lock<std::shared_mutex> reading(state.running);
    if (!state.started) {
        LogWarning("cannot find %s: the file system is not started", shown);
        return -1;
    }
    std::int64_t size = 0;
    std::string error;
    const file_store::Kind kind = file_store::Look(name, size, error);
    if (kind == file_store::Kind::Missing) {
        LogWarning("cannot find %s: %s", shown, error.c_str());
        return -1;
    }
    if (kind != file_store::Kind::File) {
        LogWarning("cannot find %s: not a file", shown);
        return -1;
    }
    return static_cast<long>(size);
}

FileHandle FileOpen(const char* path) {
    const char* shown = path != nullptr ? path : "(no path)";
    std::string name;
    if (!NormalisePath(path, name)) {
        LogWarning("cannot open %s: not a valid path", shown);
        return FileHandle(-1);
    }
    FilesState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.started) {
        LogWarning("cannot open %s: the file system is not started", shown);
        return FileHandle(-1);
    }
    std::string error;
    file_store::File* file = file_store::Open(name, error);
    if (file == nullptr) {
        LogWarning("cannot open %s: %s", shown, error.c_str());
        return FileHandle(-1);
    }
    if (file_store::Length(file) > platform_internal::kMaxFileBytes) {
        file_store::Close(file);
        LogWarning("cannot open %s: %s", shown, TooLarge().c_str());
        return FileHandle(-1);
    }
    int handle = state.nextHandle;
    while (handle == 0 || handle == -1 || state.open.count(handle) != 0) {
        ++handle;
    }
    state.nextHandle = handle + 1;
    OpenFile& entry = state.open[handle];
    entry.file = file;
    return FileHandle(handle);
}

int FileRead(void* buffer, int size, FileHandle fileHandle) {
    const int file = fileHandle.Value();
    FilesState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    OpenFile* f = Find(state, file);
    if (f == nullptr || size < 0 || (buffer == nullptr && size > 0)) {
        return -1;
    }
    if (f->drained) {
        return 0;
    }
    std::string error;
    const std::int64_t got =
        file_store::Read(f->file, buffer, static_cast<std::size_t>(size), error);
    if (got < 0) {
        return -1;
    }
    if (got < size) {
        f->drained = true;
    }
    return static_cast<int>(got);
}

void FileClose(FileHandle fileHandle) {
    const int file = fileHandle.Value();
    FilesState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto it = state.open.find(file);
    if (it != state.open.end()) {
        file_store::Close(it->second.file);
        state.open.erase(it);
    }
}
