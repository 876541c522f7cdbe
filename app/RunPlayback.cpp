#include "app/RunPlayback.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr long kMaxRunBytes = 64L * 1024 * 1024; // as the replay tool takes

} // namespace

bool RunPlayback::Load(const std::string& path, std::string& problem) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        problem = "cannot read the run " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[65536];
    std::size_t got = 0;
    bool tooLong = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
        if (static_cast<long>(text.size()) > kMaxRunBytes) {
            tooLong = true;
            break;
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || tooLong) {
        problem = "cannot read the run " + path + ": " +
                  (tooLong ? std::string("larger than 64 MB") : std::string("read error"));
        return false;
    }
    InputScriptError error;
    if (!script_.Parse(text, error)) {
        problem = path + ":" + std::to_string(error.line) + ": " + error.message;
        return false;
    }
    return true;
}
