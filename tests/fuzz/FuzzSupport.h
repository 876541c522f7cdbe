// What the fuzz targets share: a scratch data folder (a copy of a test fixture) made the working
// directory, with the offscreen platform started on it, once per fuzzing process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Copies `fixture` (a folder holding `file/`, or "" for an empty `file/`) into a fresh scratch
// folder, enters it and starts the offscreen platform with warnings off. Aborts on failure.
void StartFuzzPlatform(const std::string& fixture);

// Writes `size` bytes to `path` under the scratch folder, creating folders on the way.
void WriteFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// Aborts with a message: a finding for the fuzzer.
[[noreturn]] void FuzzFailure(const std::string& what);
