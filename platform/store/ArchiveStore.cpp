// The desktop's file store: PhysicsFS over the data folder and its `.dat` archives.
//
// The folder that holds `file/` is mounted at the root of the game's paths. Every `<name>.dat`
// beside or under that folder is then mounted at `<name>/`, so `file.dat` stands in for `file/`
// and `file/graph.dat` for `file/graph/` (entries relative to that folder, as
// `cd file && zip -r ../file.dat .` writes them). PhysicsFS answers from the earliest mount that
// has a path, and the real folder is mounted before every archive, so a real file always wins over
// the same file in an archive; between archives the deeper one (`file/graph.dat`) wins.
#include <physfs.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/Platform.h"
#include "platform/store/FileStore.h"

namespace fs = std::filesystem;

namespace file_store {

struct File {
    PHYSFS_File* file = nullptr;
};

namespace {

bool gStarted = false;

const char* LastPhysfsError() {
    const PHYSFS_ErrorCode code = PHYSFS_getLastErrorCode();
    return code == PHYSFS_ERR_OK ? "unknown error" : PHYSFS_getErrorByCode(code);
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

// Why PhysicsFS would not open an archive, in words for the player.
std::string ArchiveProblem(const fs::path& file) {
    std::error_code ec;
    if (fs::file_size(file, ec) == 0 && !ec) {
        return "the file is empty";
    }
    const PHYSFS_ErrorCode code = PHYSFS_getLastErrorCode();
    if (code == PHYSFS_ERR_UNSUPPORTED || code == PHYSFS_ERR_CORRUPT) {
        return "not a zip archive, or a damaged one";
    }
    return code == PHYSFS_ERR_OK ? "unknown error" : PHYSFS_getErrorByCode(code);
}

} // namespace

bool Start(const fs::path& root, const std::string& archiveSuffix, std::string& problem) {
    if (PHYSFS_init(nullptr) == 0) {
        LogWarning("cannot start the file system: %s", LastPhysfsError());
        return false;
    }
    // The data folder may be assembled from links (a build tree pointing at the real assets).
    PHYSFS_permitSymbolicLinks(1);
    if (PHYSFS_mount(root.c_str(), nullptr, 1) == 0) {
        problem = "cannot use the data folder " + root.string() + ": " + LastPhysfsError();
        PHYSFS_deinit();
        return false;
    }
    std::error_code ec;
    const bool dataFolder = fs::is_directory(root / "file", ec);
    for (const Archive& archive : FindArchives(root, archiveSuffix)) {
        if (PHYSFS_mount(archive.file.c_str(), archive.mountPoint.c_str(), 1) == 0) {
            const std::string why = ArchiveProblem(archive.file);
            if (archive.depth == 0 && !dataFolder) {
                // It was all the data there is: the files cannot start, rather than every
                // file of the game being reported missing one by one.
                problem = archive.file.string() + ": cannot open the game's data: " + why;
                PHYSFS_deinit();
                return false;
            }
            LogWarning("cannot open the archive %s: %s", archive.file.c_str(), why.c_str());
        }
    }
    gStarted = true;
    return true;
}

void End() {
    if (gStarted) {
        PHYSFS_deinit();
        gStarted = false;
    }
}

Kind Look(const std::string& name, std::int64_t& size, std::string& error) {
    PHYSFS_Stat stat;
    if (PHYSFS_stat(name.c_str(), &stat) == 0) {
        error = LastPhysfsError();
        return Kind::Missing;
    }
    size = stat.filesize;
    return stat.filetype == PHYSFS_FILETYPE_REGULAR ? Kind::File : Kind::Other;
}

File* Open(const std::string& name, std::string& error) {
    PHYSFS_Stat stat;
    if (PHYSFS_stat(name.c_str(), &stat) == 0) {
        error = LastPhysfsError();
        return nullptr;
    }
    if (stat.filetype != PHYSFS_FILETYPE_REGULAR) {
        error = PHYSFS_getErrorByCode(PHYSFS_ERR_NOT_A_FILE);
        return nullptr;
    }
    PHYSFS_File* file = PHYSFS_openRead(name.c_str());
    if (file == nullptr) {
        error = LastPhysfsError();
        return nullptr;
    }
    return new File{file};
}

std::int64_t Length(File* file) {
    return PHYSFS_fileLength(file->file);
}

std::int64_t Read(File* file, void* buffer, std::size_t size, std::string& error) {
    const PHYSFS_sint64 got = PHYSFS_readBytes(file->file, buffer, size);
    if (got < 0) {
        error = LastPhysfsError();
    }
    return got;
}

void Close(File* file) {
    if (file != nullptr) {
        PHYSFS_close(file->file);
        delete file;
    }
}

} // namespace file_store
