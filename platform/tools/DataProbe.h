// Facts about data files for the tools that check and picture the data: each file is read through
// the platform's own file access (data folder or archive) and decoded with the same libraries the
// game's loaders use. Needs a started platform (either host).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace data_probe {

// Whether the data root has the file (folder or archive), without a warning when it has not.
bool Exists(const char* path);

// Decodes a picture whole; its size in pixels. False with a reason.
bool InspectPicture(const char* path, int& width, int& height, std::string& error);

// Decodes a sound whole, as the window host's mixer does; its length in seconds. False with a
// reason.
bool InspectSound(const char* path, double& seconds, std::string& error);

// The family names (name IDs 1 and 16) of every face in a font file, in UTF-8. False with a reason.
bool InspectFontFamilies(const char* path, std::vector<std::string>& families, std::string& error);

// Writes width x height pixels (0x00RRGGBB, row by row) to a PNG file on disk. False with a reason.
bool SavePicture(const char* diskPath, const std::vector<std::uint32_t>& pixels, int width,
                 int height, std::string& error);

} // namespace data_probe
