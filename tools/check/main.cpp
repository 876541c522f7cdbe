// velkaronde-check [--help] [--enemy-frames N] [DIR]: checks a data folder (default: the game's own
// `file`, looked up as the game does) and prints one line per problem; exit 0 when there is none, 1
// when there is, 2 when the check cannot run.
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/DataFolder.h"
#include "platform/Platform.h"
#include "platform/formats/Printable.h"
#include "tools/check/DataCheck.h"
#include "tools/check/EnemyLint.h"

namespace fs = std::filesystem;

namespace {

// Makes DIR the game's `file` folder: a fresh working directory holding `file` (or `file.dat` for
// an archive) as a link to it. Removed again on destruction.
class CDataRoot {
  public:
    bool Enter(const std::string& dir, std::string& error) {
        std::error_code ec;
        const fs::path target = fs::absolute(dir, ec);
        if (ec || !fs::exists(target, ec)) {
            error = dir + ": no such folder";
            return false;
        }
        const bool archive = fs::is_regular_file(target, ec);
        if (!archive && !fs::is_directory(target, ec)) {
            error = dir + ": not a folder or a .dat archive";
            return false;
        }
        given_ = dir;
        char pattern[] = "/tmp/velkaronde-check-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            error = std::string("cannot make a working folder: ") + std::strerror(errno);
            return false;
        }
        root_ = pattern;
        fs::create_directory_symlink(target, root_ / (archive ? "file.dat" : "file"), ec);
        if (ec && archive) {
            ec.clear();
            fs::create_symlink(target, root_ / "file.dat", ec);
        }
        if (ec) {
            error = "cannot link " + dir + ": " + ec.message();
            return false;
        }
        previous_ = fs::current_path(ec);
        fs::current_path(root_, ec);
        if (ec) {
            error = "cannot enter " + root_.string() + ": " + ec.message();
            return false;
        }
        return true;
    }

    // The working folder, to hand to the platform.
    const fs::path& Root() const { return root_; }

    // `message` with the link in the working folder named as the player gave it.
    std::string Shown(std::string message) const {
        if (root_.empty()) {
            return message;
        }
        for (const char* name : {"file.dat", "file"}) {
            const std::string link = (root_ / name).string();
            for (std::size_t at = message.find(link); at != std::string::npos;
                 at = message.find(link, at + given_.size())) {
                message.replace(at, link.size(), given_);
            }
        }
        return message;
    }

    ~CDataRoot() {
        if (root_.empty()) {
            return;
        }
        std::error_code ec;
        if (!previous_.empty()) {
            fs::current_path(previous_, ec);
        }
        fs::remove(root_ / "file", ec);
        fs::remove(root_ / "file.dat", ec);
        fs::remove(root_, ec);
    }

  private:
    fs::path root_;
    fs::path previous_;
    std::string given_;
};

constexpr const char* kCheckUsage = "usage: velkaronde-check [--help] [--enemy-frames N] [DIR]";

// Bad use: the problem and the usage line, exit 2.
int BadUse(const std::string& problem) {
    std::fprintf(stderr, "velkaronde-check: %s\n%s\n", formats::PrintableText(problem).c_str(),
                 kCheckUsage);
    return 2;
}

// A count of frames: digits only, at most ten minutes of play.
bool ParseFrames(const std::string& text, int& frames) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 5) {
        return false;
    }
    frames = std::stoi(text);
    return frames <= 36000;
}

constexpr int kGoOn = -1;

// Reads the command line: kGoOn, or the exit code after --help or bad use.
int ReadCommandLine(int argc, char** argv, std::string& dirWord, std::string& framesWord,
                    bool& dirGiven, bool& framesGiven) {
    try {
        CLI::App app(
            "Checks a data folder and prints one line per problem. Exit 0 when there is none,\n"
            "1 when there is, 2 when the check cannot run.",
            "velkaronde-check");
        app.add_option(
            "DIR", dirWord,
            "A data folder (or .dat archive) laid out like the game's file/ (default: the\n"
            "game's own data folder)");
        app.add_option("--enemy-frames", framesWord,
                       "How long each map's enemies act on their own to show that they stay on it\n"
                       "(default " +
                           std::to_string(kEnemyLintFrames) +
                           ", 90 seconds of play; 0 skips it; at most 36000)")
            ->type_name("N");
        try {
            app.parse(argc, argv);
        } catch (const CLI::CallForHelp&) {
            std::printf("%s", app.help().c_str());
            return 0;
        } catch (const CLI::ParseError& error) {
            return BadUse(error.what());
        }
        dirGiven = app.count("DIR") > 0;
        framesGiven = app.count("--enemy-frames") > 0;
        return kGoOn;
    } catch (const CLI::Error& error) { // a mistake in the options' own definitions
        return BadUse(error.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string dirWord;
    std::string framesWord;
    bool dirGiven = false;
    bool framesGiven = false;
    if (const int code = ReadCommandLine(argc, argv, dirWord, framesWord, dirGiven, framesGiven);
        code != kGoOn) {
        return code;
    }
    int enemyFrames = kEnemyLintFrames;
    if (framesGiven && !ParseFrames(framesWord, enemyFrames)) {
        return BadUse("--enemy-frames wants a whole number from 0 to 36000, not \"" + framesWord +
                      "\"");
    }
    const char* dir = dirGiven ? dirWord.c_str() : nullptr;
    CDataRoot root;
    if (dir != nullptr) {
        std::string error;
        if (!root.Enter(dir, error)) {
            std::fprintf(stderr, "velkaronde-check: %s\n",
                         formats::PrintableText(error, true).c_str());
            return 2;
        }
    }

    std::string dataProblem;
    if (dir != nullptr) {
        // The folder given is the data, whatever it holds: each missing file is a finding.
        SetDataFolder(root.Root().c_str());
    } else if (!UseGameData("", dataProblem)) {
        std::fprintf(stderr, "velkaronde-check: %s\n",
                     formats::PrintableText(dataProblem, true).c_str());
        return 2;
    }
    SetPlatformHost(PlatformHost::Offscreen);
    SetScreenMode(640, 480);
    if (StartPlatform() != 0) {
        const std::string problem = DataProblem();
        if (!problem.empty()) {
            // The data given cannot be opened: a problem of the data, named as it was given.
            std::printf("%s\n", formats::PrintableText(root.Shown(problem)).c_str());
            std::fflush(stdout);
            std::fprintf(stderr, "velkaronde-check: 1 problem\n");
            return 1;
        }
        std::fprintf(stderr, "velkaronde-check: the platform cannot start\n");
        return 2;
    }
    int problems = 0;
    for (const SFinding& finding : CheckDataFolder(enemyFrames)) {
        if (finding.problem) {
            ++problems;
            std::printf("%s\n", formats::PrintableText(finding.line).c_str());
        } else {
            std::printf("note: %s\n", formats::PrintableText(finding.line).c_str());
        }
    }
    EndPlatform();
    std::fflush(stdout);
    if (problems > 0) {
        std::fprintf(stderr, "velkaronde-check: %d problem%s\n", problems,
                     problems == 1 ? "" : "s");
        return 1;
    }
    std::fprintf(stderr, "velkaronde-check: no problems\n");
    return 0;
}
