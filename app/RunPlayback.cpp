/*
 * Reads a script file and parses it into script_, turning a failure at either step into one
 * message that names the path.
 */
#include "app/RunPlayback.h"

bool RunPlayback::Load(const std::string& path, std::string& problem) {
    std::string text;
    std::string why;
    if (!ReadScriptFile(path, text, why)) {
        problem = "cannot read the run " + path + ": " + why;
        return false;
    }
    InputScriptError error;
    if (!script_.Parse(text, error)) {
        problem = path + ":" + std::to_string(error.line) + ": " + error.message;
        return false;
    }
    return true;
}
