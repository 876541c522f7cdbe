/*
 * Gathers what a frame did in two ways and joins them into one JSON line. The observer callbacks
 * append sounds, random numbers and draws to three strings as they happen, while the scene's state
 * comes from the snapshot handed to WriteFrame. FrameLine wraps the strings in brackets, and
 * WriteFrame empties them after writing, so an event reported after that call lands in the next
 * frame's line. StartFrames must run before the first frame, or earlier events would be counted in
 * it.
 */
#include "tools/replay/TraceRecorder.h"

#include "scene/FrameSnapshot.h"
#include "tools/replay/TraceJson.h"

namespace {

// The comma comes first, so a key can only follow another member; this is why "k" and "f", which
// open their objects, are written by hand. The name is not escaped and has to be a plain literal.
void Key(std::string& out, const char* name) {
    out += ",\"";
    out += name;
    out += "\":";
}

void IntField(std::string& out, const char* name, std::int64_t value) {
    Key(out, name);
    AppendJsonInt(out, value);
}

void FloatField(std::string& out, const char* name, float value) {
    Key(out, name);
    AppendJsonFloat(out, value);
}

// An image with an empty name becomes null, so its draw keeps its place and position in the trace.
void AppendImage(std::string& out, ImageHandle image) {
    const std::string name = ImageName(image);
    if (name.empty()) {
        out += "null";
    } else {
        AppendJsonString(out, name);
    }
}

void AppendObject(std::string& out, const ObjectSnapshot& object) {
    out += "{\"k\":";
    // Written as the enum's number: renumbering ObjectKind changes what the traces say.
    AppendJsonInt(out, static_cast<std::int32_t>(object.kind));
    FloatField(out, "x", object.x);
    FloatField(out, "y", object.y);
    FloatField(out, "vx", object.vx);
    FloatField(out, "vy", object.vy);
    FloatField(out, "l", object.left);
    FloatField(out, "t", object.top);
    FloatField(out, "w", object.width);
    FloatField(out, "h", object.height);
    IntField(out, "hp", object.hp);
    IntField(out, "a", object.alive ? 1 : 0);
    IntField(out, "d", object.direction);
    IntField(out, "fr", object.frame);
    IntField(out, "c", object.counter);
    IntField(out, "air", object.inAir ? 1 : 0);
    // The members from here on depend on the kind, so a reader has to look at "k" first. Other
    // kinds end with the common members.
    switch (object.kind) {
    case ObjectKind::Player:
        IntField(out, "shot", object.shotTimer);
        IntField(out, "stun", object.stunTimer);
        IntField(out, "inv", object.invincibleTimer);
        break;
    case ObjectKind::Enemy:
        Key(out, "name");
        AppendJsonString(out, object.name);
        break;
    case ObjectKind::Bullet:
        IntField(out, "owner", object.owner);
        IntField(out, "power", object.power);
        break;
    case ObjectKind::Item:
        IntField(out, "type", object.itemType);
        break;
    default:
        break;
    }
    out += '}';
}

} // namespace

TraceRecorder::TraceRecorder(std::FILE* out, bool withDraws) : out_(out), withDraws_(withDraws) {}

void TraceRecorder::StartFrames() {
    sounds_.clear();
    randoms_.clear();
    draws_.clear();
}

std::string TraceRecorder::FrameLine(int frame, const FrameSnapshot& snapshot) const {
    std::string line = "{\"f\":";
    AppendJsonInt(line, frame);
    IntField(line, "phase", static_cast<std::int32_t>(snapshot.phase));
    IntField(line, "pf", snapshot.phaseFrames);
    IntField(line, "time", snapshot.timeCount);
    IntField(line, "map", snapshot.mapNumber);
    IntField(line, "mapw", snapshot.mapWidth);
    IntField(line, "scroll", snapshot.scrollX);
    Key(line, "keys");
    line += '[';
    for (std::size_t i = 0; i < snapshot.keyCounts.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        AppendJsonInt(line, snapshot.keyCounts[i]);
    }
    line += ']';
    Key(line, "objs");
    line += '[';
    for (std::size_t i = 0; i < snapshot.objects.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        AppendObject(line, snapshot.objects[i]);
    }
    line += ']';
    Key(line, "snd");
    line += '[' + sounds_ + ']';
    Key(line, "rand");
    line += '[' + randoms_ + ']';
    // Without draws the key is left out, since an empty array would read as a frame that drew
    // nothing.
    if (withDraws_) {
        Key(line, "draws");
        line += '[' + draws_ + ']';
    }
    line += '}';
    return line;
}

void TraceRecorder::WriteFrame(int frame, const FrameSnapshot& snapshot) {
    std::string line = FrameLine(frame, snapshot);
    line += '\n';
    // A short write sets a flag that is never cleared, and the run goes on; the caller asks
    // WriteFailed at the end. Output still buffered can fail later, so closing or flushing the
    // file needs its own check.
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size()) {
        writeFailed_ = true;
    }
    StartFrames();
}

// Puts the comma before every entry but the first. Two random calls, 4 for a max of 9 and then 0
// for a max of 1, leave [9,4],[1,0] in the list.
void TraceRecorder::StartEntry(std::string& list) {
    if (!list.empty()) {
        list += ',';
    }
}

void TraceRecorder::OnSoundStart(SoundHandle sound, int mode) {
    const std::string path = SoundPath(sound);
    // This return has to come before StartEntry, which would otherwise leave a comma with no entry
    // after it.
    if (path.empty()) {
        return;
    }
    StartEntry(sounds_);
    sounds_ += "[\"start\",";
    AppendJsonString(sounds_, path);
    sounds_ += ',';
    AppendJsonInt(sounds_, mode);
    sounds_ += ']';
}

void TraceRecorder::OnSoundStop(SoundHandle sound) {
    const std::string path = SoundPath(sound);
    if (path.empty()) {
        return;
    }
    StartEntry(sounds_);
    sounds_ += "[\"stop\",";
    AppendJsonString(sounds_, path);
    sounds_ += ']';
}

void TraceRecorder::OnRandom(int max, int result) {
    StartEntry(randoms_);
    randoms_ += '[';
    AppendJsonInt(randoms_, max);
    randoms_ += ',';
    AppendJsonInt(randoms_, result);
    randoms_ += ']';
}

void TraceRecorder::OnDrawRect(int x1, int y1, int x2, int y2, Color color, bool filled) {
    if (!withDraws_) {
        return;
    }
    StartEntry(draws_);
    draws_ += "[\"rect\",";
    // Each coordinate brings its own trailing comma, so the colour can follow directly. A filled
    // rectangle from 0,0 to 10,20 in 0xFF8000 gives ["rect",0,0,10,20,[255,128,0],1].
    for (int v : {x1, y1, x2, y2}) {
        AppendJsonInt(draws_, v);
        draws_ += ',';
    }
    AppendJsonColor(draws_, color);
    draws_ += filled ? ",1]" : ",0]";
}

void TraceRecorder::OnDrawImage(int x, int y, ImageHandle image, bool transparent) {
    if (!withDraws_) {
        return;
    }
    StartEntry(draws_);
    draws_ += "[\"image\",";
    AppendJsonInt(draws_, x);
    draws_ += ',';
    AppendJsonInt(draws_, y);
    draws_ += ',';
    AppendImage(draws_, image);
    draws_ += transparent ? ",1]" : ",0]";
}

void TraceRecorder::OnDrawRotated(int x, int y, double scale, double angle, ImageHandle image,
                                  bool transparent, bool mirrored) {
    if (!withDraws_) {
        return;
    }
    StartEntry(draws_);
    draws_ += "[\"rotated\",";
    AppendJsonInt(draws_, x);
    draws_ += ',';
    AppendJsonInt(draws_, y);
    draws_ += ',';
    // Scale and angle are doubles and go out with 17 digits, so that even a tiny difference
    // between two runs shows.
    AppendJsonDouble(draws_, scale);
    draws_ += ',';
    AppendJsonDouble(draws_, angle);
    draws_ += ',';
    AppendImage(draws_, image);
    draws_ += transparent ? ",1" : ",0";
    draws_ += mirrored ? ",1]" : ",0]";
}

void TraceRecorder::OnDrawText(int x, int y, Color color, const std::string& text) {
    if (!withDraws_) {
        return;
    }
    StartEntry(draws_);
    draws_ += "[\"text\",";
    AppendJsonInt(draws_, x);
    draws_ += ',';
    AppendJsonInt(draws_, y);
    draws_ += ',';
    AppendJsonColor(draws_, color);
    draws_ += ',';
    AppendJsonString(draws_, text);
    draws_ += ']';
}
