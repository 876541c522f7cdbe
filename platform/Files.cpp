// Files: the data folder through PhysicsFS.
//
// StartFiles mounts the folder that holds `file/` at the root of the game's paths: the one given to
// SetDataFolder, or else the working directory when it has `file/` (or `file.dat`), else the
// executable's folder. Every `<name>.dat`
// beside or under that folder is then mounted at `<name>/`, so `file.dat` stands in for `file/`
// and `file/graph.dat` for `file/graph/` (entries relative to that folder, as
// `cd file && zip -r ../file.dat .` writes them). PhysicsFS answers from the earliest mount that
// has a path, and the real folder is mounted before every archive, so a real file always wins over
// the same file in an archive; between archives the deeper one (`file/graph.dat`) wins.
#include <physfs.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/PlatformInternal.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLineBufferSize = 4096;
// The game asks for archive lookup with this extension; archives are always looked up.
constexpr const char* kArchiveSuffix = ".dat";

struct OpenFile {
    PHYSFS_File* file = nullptr;
    std::vector<char> buffer; // read ahead, so that a line end can be looked at before it is taken
    std::size_t pos = 0;
    std::size_t end = 0;
    bool drained = false; // PhysicsFS has nothing more to give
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

FilesState& State() {
    static FilesState state;
    return state;
}

std::string& ChosenDataFolder() {
    static std::string dir;
    return dir;
}

const char* LastPhysfsError() {
    const PHYSFS_ErrorCode code = PHYSFS_getLastErrorCode();
    return code == PHYSFS_ERR_OK ? "unknown error" : PHYSFS_getErrorByCode(code);
}

// Game paths look like "file/graph/player.png". PhysicsFS wants forward slashes, no empty, "." or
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

bool HoldsDataFolder(const fs::path& dir, const std::string& suffix) {
    std::error_code ec;
    if (fs::is_directory(dir / "file", ec)) {
        return true;
    }
    return !suffix.empty() && fs::is_regular_file(dir / ("file" + suffix), ec);
}

fs::path FindDataRoot(const std::string& suffix) {
    if (!ChosenDataFolder().empty()) {
        return ChosenDataFolder();
    }
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (!ec && HoldsDataFolder(cwd, suffix)) {
        return cwd;
    }
    if (char* base = SDL_GetBasePath()) {
        fs::path exeDir(base);
        SDL_free(base);
        if (HoldsDataFolder(exeDir, suffix)) {
            return exeDir;
        }
    }
    // Neither has the data: stay in the working directory; every load then names its file.
    return ec ? fs::path(".") : cwd;
}

struct Archive {
    fs::path file;
    std::string mountPoint; // the folder it stands in for, e.g. "file/graph"
    int depth;
};

// The archives beside the data folder (`file.dat`) and anywhere under the real `file/` folder.
std::vector<Archive> FindArchives(const fs::path& root, const std::string& suffix) {
    std::vector<Archive> found;
    if (suffix.empty()) {
        return found;
    }
    auto consider = [&](const fs::path& file, int depth) {
        const std::string name = file.filename().string();
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            return;
        }
        // Lexically: fs::relative would follow a link to the archive's target, outside the data
        // root, and PhysicsFS refuses such a mount point.
        const std::string rel = file.lexically_relative(root).generic_string();
        found.push_back({file, rel.substr(0, rel.size() - suffix.size()), depth});
    };
    std::error_code ec;
    const fs::path top = root / ("file" + suffix);
    if (fs::is_regular_file(top, ec)) {
        consider(top, 0);
    }
    const fs::path data = root / "file";
    if (fs::is_directory(data, ec)) {
        fs::recursive_directory_iterator it(data, fs::directory_options::follow_directory_symlink,
                                            ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec)) {
                consider(it->path(), it.depth() + 1);
            }
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Archive& a, const Archive& b) { return a.depth > b.depth; });
    return found;
}

// Opens a file for reading; a folder or anything else that is not a plain file is refused.
PHYSFS_File* OpenRegular(const std::string& name) {
    PHYSFS_Stat stat;
    if (PHYSFS_stat(name.c_str(), &stat) == 0) {
        return nullptr;
    }
    if (stat.filetype != PHYSFS_FILETYPE_REGULAR) {
        PHYSFS_setErrorCode(PHYSFS_ERR_NOT_A_FILE);
        return nullptr;
    }
    return PHYSFS_openRead(name.c_str());
}

OpenFile* Find(FilesState& state, int handle) {
    auto it = state.open.find(handle);
    return it == state.open.end() ? nullptr : &it->second;
}

// Makes at least `want` bytes available after pos, unless the file ends first.
std::size_t Available(OpenFile& f, std::size_t want) {
    if (f.end - f.pos >= want || f.drained) {
        return f.end - f.pos;
    }
    if (f.pos > 0) {
        std::memmove(f.buffer.data(), f.buffer.data() + f.pos, f.end - f.pos);
        f.end -= f.pos;
        f.pos = 0;
    }
    while (f.end < want && !f.drained) {
        const PHYSFS_sint64 got =
            PHYSFS_readBytes(f.file, f.buffer.data() + f.end, f.buffer.size() - f.end);
        if (got <= 0) {
            f.drained = true;
        } else {
            f.end += static_cast<std::size_t>(got);
        }
    }
    return f.end - f.pos;
}

} // namespace

namespace platform_internal {

bool StartFiles() {
    EndFiles();
    FilesState& state = State();
    std::unique_lock<std::shared_mutex> exclusive(state.running);
    std::lock_guard<std::mutex> lock(state.mutex);
    if (PHYSFS_init(nullptr) == 0) {
        LogWarning("cannot start the file system: %s", LastPhysfsError());
        return false;
    }
    // The data folder may be assembled from links (a build tree pointing at the real assets).
    PHYSFS_permitSymbolicLinks(1);
    const std::string suffix = kArchiveSuffix;
    const fs::path root = FindDataRoot(suffix);
    if (PHYSFS_mount(root.c_str(), nullptr, 1) == 0) {
        LogWarning("cannot use the data folder %s: %s", root.c_str(), LastPhysfsError());
        PHYSFS_deinit();
        return false;
    }
    for (const Archive& archive : FindArchives(root, suffix)) {
        if (PHYSFS_mount(archive.file.c_str(), archive.mountPoint.c_str(), 1) == 0) {
            LogWarning("cannot open the archive %s: %s", archive.file.c_str(), LastPhysfsError());
        }
    }
    state.started = true;
    return true;
}

void EndFiles() {
    FilesState& state = State();
    std::unique_lock<std::shared_mutex> exclusive(state.running);
    std::lock_guard<std::mutex> lock(state.mutex);
    for (auto& entry : state.open) {
        PHYSFS_close(entry.second.file);
    }
    state.open.clear();
    state.nextHandle = 1;
    if (state.started) {
        PHYSFS_deinit();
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
    PHYSFS_File* file = OpenRegular(name);
    if (file == nullptr) {
        error = LastPhysfsError();
        return false;
    }
    const PHYSFS_sint64 length = PHYSFS_fileLength(file);
    bool ok = true;
    if (length >= 0) {
        bytes.resize(static_cast<std::size_t>(length));
        ok = PHYSFS_readBytes(file, bytes.data(), bytes.size()) == length;
    } else {
        // A length PhysicsFS cannot tell up front: read until the end.
        unsigned char chunk[65536];
        PHYSFS_sint64 got;
        while ((got = PHYSFS_readBytes(file, chunk, sizeof chunk)) > 0) {
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        ok = got == 0;
    }
    if (!ok) {
        error = LastPhysfsError();
        bytes.clear();
    }
    PHYSFS_close(file);
    return ok;
}

} // namespace platform_internal

void SetDataFolder(const char* dir) {
    ChosenDataFolder() = dir != nullptr ? dir : "";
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
    PHYSFS_Stat stat;
    if (!state.started) {
        LogWarning("cannot find %s: the file system is not started", shown);
        return -1;
    }
    if (PHYSFS_stat(name.c_str(), &stat) == 0) {
        LogWarning("cannot find %s: %s", shown, LastPhysfsError());
        return -1;
    }
    if (stat.filetype != PHYSFS_FILETYPE_REGULAR) {
        LogWarning("cannot find %s: not a file", shown);
        return -1;
    }
    return static_cast<long>(stat.filesize);
}

int FileOpen(const char* path, int /*async: reads here are always immediate*/) {
    const char* shown = path != nullptr ? path : "(no path)";
    std::string name;
    if (!NormalisePath(path, name)) {
        LogWarning("cannot open %s: not a valid path", shown);
        return -1;
    }
    FilesState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.started) {
        LogWarning("cannot open %s: the file system is not started", shown);
        return -1;
    }
    PHYSFS_File* file = OpenRegular(name);
    if (file == nullptr) {
        LogWarning("cannot open %s: %s", shown, LastPhysfsError());
        return -1;
    }
    int handle = state.nextHandle;
    while (handle == 0 || handle == -1 || state.open.count(handle) != 0) {
        ++handle;
    }
    state.nextHandle = handle + 1;
    OpenFile& entry = state.open[handle];
    entry.file = file;
    entry.buffer.resize(kLineBufferSize);
    return handle;
}

int FileRead(void* buffer, int size, int file) {
    FilesState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    OpenFile* f = Find(state, file);
    if (f == nullptr || size < 0 || (buffer == nullptr && size > 0)) {
        return -1;
    }
    char* out = static_cast<char*>(buffer);
    const std::size_t want = static_cast<std::size_t>(size);
    const std::size_t buffered = std::min(want, f->end - f->pos);
    if (buffered > 0) {
        std::memcpy(out, f->buffer.data() + f->pos, buffered);
        f->pos += buffered;
    }
    std::size_t done = buffered;
    if (done < want && !f->drained) {
        const PHYSFS_sint64 got = PHYSFS_readBytes(f->file, out + done, want - done);
        if (got < 0) {
            return done > 0 ? static_cast<int>(done) : -1;
        }
        done += static_cast<std::size_t>(got);
        if (done < want) {
            f->drained = true;
        }
    }
    return static_cast<int>(done);
}

int FileReadLine(char* buffer, int max, int file) {
    if (buffer == nullptr || max <= 0) {
        return -1;
    }
    buffer[0] = '\0';
    FilesState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    OpenFile* f = Find(state, file);
    if (f == nullptr || Available(*f, 1) == 0) {
        return -1;
    }
    const int limit = max - 1;
    int length = 0;
    while (Available(*f, 1) > 0) {
        const char c = f->buffer[f->pos];
        // The line end goes with the last piece of the line, even when that piece is full.
        if (c == '\n') {
            f->pos += 1;
            break;
        }
        if (c == '\r' && Available(*f, 2) >= 2 && f->buffer[f->pos + 1] == '\n') {
            f->pos += 2;
            break;
        }
        if (length == limit) {
            break; // the rest of a long line comes with the next call
        }
        buffer[length++] = c;
        f->pos += 1;
    }
    buffer[length] = '\0';
    return length;
}

int FileAtEnd(int file) {
    FilesState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    OpenFile* f = Find(state, file);
    return f == nullptr || Available(*f, 1) == 0 ? 1 : 0;
}

void FileClose(int file) {
    FilesState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto it = state.open.find(file);
    if (it != state.open.end()) {
        PHYSFS_close(it->second.file);
        state.open.erase(it);
    }
}
