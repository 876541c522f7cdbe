// The TOML parser in its form that reports a failure instead of throwing it, compiled into this
// file alone (toml++ keeps the two forms apart by name). Lenient reading parses each broken
// statement once to name its fault, and a thrown failure costs a hundred times a parse.
#undef TOML_SHARED_LIB
#undef TOML_HEADER_ONLY
#define TOML_HEADER_ONLY 1
#undef TOML_EXCEPTIONS
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "shell/TomlNoThrow.h"

namespace shell::toml_text {

bool TryParse(std::string_view text, const std::string& name, toml::table* table, std::size_t* line,
              std::string* why) {
    toml::parse_result result = toml::parse(text, name);
    if (result) {
        *table = std::move(result).table();
        return true;
    }
    *line = static_cast<std::size_t>(result.error().source().begin.line);
    *why = std::string(result.error().description());
    return false;
}

} // namespace shell::toml_text
