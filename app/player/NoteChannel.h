// The one line of news at the top of the screen ("Music muted", "Saved to Pictures/..."): set
// by any feature, shown for a while in the band between the life gauge and the clock.
#pragma once

#include <string>
#include <vector>

#include "platform/Handles.h"

class NoteChannel {
  public:
    static constexpr int kFrames = 150; // a note stays up two and a half seconds
    static constexpr int kLeft = 70;    // the band the notes keep to
    static constexpr int kRight = 530;

    void Note(const std::string& text);
    const std::string& Last() const { return note_; }
    // Up, and shown: the overlays are on.
    bool Showing(bool overlays) const { return frames_ > 0 && overlays && !note_.empty(); }
    // A frame passes with the note up but nothing drawn.
    void Tick();
    // The note as it is drawn, wrapped within the band.
    std::vector<std::string> Lines(const FontHandle& font) const;
    // One frame of the note: drawn when the overlays are on.
    void Draw(const FontHandle& font, bool overlays);

  private:
    std::string note_;
    int frames_ = 0;
};
