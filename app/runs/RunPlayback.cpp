/*
 * Reads a run file into a parsed script, turning a failure to read or to parse into one message
 * that names the file.
 */
#include "app/runs/RunPlayback.h"

bool ReadRunFile(const std::string& path, const std::string& what, InputScript& script,
                 std::string& problem) {
    std::string text;
    std::string why;
    if (!ReadScriptFile(path, text, why)) {
        problem = "cannot read " + what + " " + path + ": " + why;
        return false;
    }
    InputScriptError error;
    if (!script.Parse(text, error)) {
        problem = path + ":" + std::to_string(error.line) + ": " + error.message;
        return false;
    }
    return true;
}

bool RunPlayback::Load(const std::string& path, std::string& problem) {
    return ReadRunFile(path, "the run", script_, problem);
}
