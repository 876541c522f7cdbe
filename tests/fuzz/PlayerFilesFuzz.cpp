// The player's settings and records files on any text: every warning names the file, and what
// was read, written back as the game writes it, reads again to the same values with no warning.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "shell/Records.h"
#include "shell/Settings.h"

namespace {

void CheckWarnings(const std::vector<std::string>& warnings, const std::string& name) {
    for (const std::string& warning : warnings) {
        if (warning.rfind(name + ":", 0) != 0 || warning.size() <= name.size() + 2) {
            FuzzFailure("a warning that does not name " + name + ": " + warning);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> warnings;
    const shell::Settings settings = shell::ParseSettings(text, "settings.toml", &warnings);
    CheckWarnings(warnings, "settings.toml");
    std::vector<std::string> again;
    if (shell::ParseSettings(shell::SettingsText(settings), "settings.toml", &again) != settings) {
        FuzzFailure("the settings written back read as other values");
    }
    if (!again.empty()) {
        FuzzFailure("the settings written back warn: " + again.front());
    }

    warnings.clear();
    const shell::Records records = shell::ParseRecords(text, "records.toml", &warnings);
    CheckWarnings(warnings, "records.toml");
    again.clear();
    if (!(shell::ParseRecords(shell::RecordsText(records), "records.toml", &again) == records)) {
        FuzzFailure("the records written back read as other values");
    }
    if (!again.empty()) {
        FuzzFailure("the records written back warn: " + again.front());
    }
    return 0;
}
