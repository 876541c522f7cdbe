// Linked into every program of a sanitized build (cmake/Sanitizers.cmake): the exit status follows
// the kind of report. clang builds the address, leak and undefined-behaviour checks into one
// runtime with one `exitcode` setting, which UBSAN_OPTIONS, read last, overrides; so an address
// error would exit with the undefined-behaviour code. Here each report's one-line summary tells
// its kind, and the death callback exits with the code that kind's own options give:
//   an address error    ASAN_OPTIONS' exitcode
//   a leak              LSAN_OPTIONS' exitcode, else ASAN_OPTIONS'
//   undefined behaviour UBSAN_OPTIONS' exitcode
// When that variable sets no exitcode the runtime exits as it would have. GCC's runtimes keep
// their settings apart already; there this gives the same codes.
#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

enum class ReportKind { None, Address, Leak, Undefined };

// Written by the summary hook, read by the death callback; both run on the reporting thread with
// the runtime's report lock held.
volatile ReportKind lastReport = ReportKind::None;

struct ExitCodes {
    int address = -1; // -1: the variable sets none
    int leak = -1;
    int undefined = -1;
};
ExitCodes codes;

bool isSeparator(char c) {
    return c == ':' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The last `exitcode=N` among the runtime's options in variable `name` (separated by colons,
// commas or blanks, as the runtime reads them), or -1.
int exitCodeIn(const char* name) {
    const char* options = std::getenv(name);
    if (options == nullptr) {
        return -1;
    }
    static const char key[] = "exitcode=";
    int code = -1;
    for (const char* p = options; *p != '\0';) {
        while (isSeparator(*p)) {
            ++p;
        }
        const char* end = p;
        while (*end != '\0' && !isSeparator(*end)) {
            ++end;
        }
        const size_t keyLength = sizeof key - 1;
        if (static_cast<size_t>(end - p) > keyLength && std::strncmp(p, key, keyLength) == 0) {
            char* parsedEnd = nullptr;
            const long value = std::strtol(p + keyLength, &parsedEnd, 10);
            if (parsedEnd == end && value >= 0 && value <= 255) {
                code = static_cast<int>(value);
            }
        }
        p = end;
    }
    return code;
}

void exitForReport() {
    int code = -1;
    switch (lastReport) {
    case ReportKind::Address:
        code = codes.address;
        break;
    case ReportKind::Leak:
        code = codes.leak;
        break;
    case ReportKind::Undefined:
        code = codes.undefined;
        break;
    case ReportKind::None:
        break;
    }
    if (code >= 0) {
        _exit(code);
    }
}

// Before main, and before any other constructor of the program that could meet an error.
__attribute__((constructor(101))) void installExitCodes() {
    codes.address = exitCodeIn("ASAN_OPTIONS");
    codes.leak = exitCodeIn("LSAN_OPTIONS");
    if (codes.leak < 0) {
        codes.leak = codes.address;
    }
    codes.undefined = exitCodeIn("UBSAN_OPTIONS");
    __sanitizer_set_death_callback(exitForReport);
}

} // namespace

// Every report ends with one line "SUMMARY: <tool>: <what>"; the runtimes call this to print it.
extern "C" void __sanitizer_report_error_summary(const char* summary) {
    static const char undefinedTool[] = "SUMMARY: UndefinedBehaviorSanitizer:";
    if (std::strncmp(summary, undefinedTool, sizeof undefinedTool - 1) == 0) {
        lastReport = ReportKind::Undefined;
    } else if (std::strstr(summary, " leaked in ") != nullptr) {
        lastReport = ReportKind::Leak;
    } else {
        lastReport = ReportKind::Address;
    }
    // As the runtime's own version: the line on standard error.
    const size_t length = std::strlen(summary);
    if (write(STDERR_FILENO, summary, length) >= 0) {
        (void)!write(STDERR_FILENO, "\n", 1);
    }
}
