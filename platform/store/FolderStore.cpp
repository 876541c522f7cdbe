// The web build's file store: the plain data folder (on the page, the files preloaded into the
// module's file system). There is no PhysicsFS for the web, and archives are a desktop feature:
// a `.dat` file here is just a file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/Platform.h"
#include "platform/store/FileStore.h"

namespace fs = std::filesystem;

namespace file_store {

struct File {
    std::FILE* file = nullptr;
    std::int64_t length = -1;
};

namespace {

fs::path gRoot;

} // namespace

bool Start(const fs::path& root, const std::string& /*archiveSuffix*/, std::string& problem) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        problem = "cannot use the data folder " + root.string() + ": " +
                  (ec ? ec.message() : std::string("not a folder"));
        return false;
    }
    gRoot = root;
    return true;
}

void End() {
    gRoot.clear();
}

Kind Look(const std::string& name, std::int64_t& size, std::string& error) {
    std::error_code ec;
    const fs::path path = gRoot / name;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        error = "not found";
        return Kind::Missing;
    }
    if (!fs::is_regular_file(status)) {
        return Kind::Other;
    }
    size = static_cast<std::int64_t>(fs::file_size(path, ec));
    return Kind::File;
}

File* Open(const std::string& name, std::string& error) {
    std::int64_t size = 0;
    const Kind kind = Look(name, size, error);
    if (kind == Kind::Missing) {
        return nullptr;
    }
    if (kind != Kind::File) {
        error = "not a file";
        return nullptr;
    }
    std::FILE* file = std::fopen((gRoot / name).c_str(), "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return nullptr;
    }
    return new File{file, size};
}

std::int64_t Length(File* file) {
    return file->length;
}

std::int64_t Read(File* file, void* buffer, std::size_t size, std::string& error) {
    const std::size_t got = std::fread(buffer, 1, size, file->file);
    if (got < size && std::ferror(file->file) != 0) {
        error = std::strerror(errno);
        return got > 0 ? static_cast<std::int64_t>(got) : -1;
    }
    return static_cast<std::int64_t>(got);
}

void Close(File* file) {
    if (file != nullptr) {
        std::fclose(file->file);
        delete file;
    }
}

} // namespace file_store
