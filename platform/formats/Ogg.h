// The length of an Ogg Vorbis file without decoding it. The game times sounds by it (the frame
// clock) and refuses a file it cannot read; the data checker asks the same question.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace formats {

// Walks the Ogg pages of the first logical stream: the rate comes from the Vorbis identification
// header on its first page, the length in samples from the granule position of its last page.
// A truncated last page is ignored. False with a reason.
bool ReadOggLength(const unsigned char* bytes, std::size_t size, std::uint32_t& rate,
                   std::uint64_t& samples, std::string& error);

// "" when the first logical stream ends properly (its last page complete and marked as the end
// of the stream, nothing but whole pages after it); else why the file is cut short. A cut file
// still plays up to the cut, so the game warns and the data checker reports it. Damage inside the
// file is left to the decoder.
std::string OggCutShort(const unsigned char* bytes, std::size_t size);

} // namespace formats
