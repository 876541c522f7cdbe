"""The game's five tunes, written out note by note, and the mastering that turns them into Ogg
Vorbis files with matched levels.

  hakusin.ogg   stage music, A minor, 150 bpm, 32 bars that loop without a seam
  hurry_up.ogg  the last 16 seconds: 180 bpm, climbing a semitone every four bars, its last
                blow on the frame the time runs out
  OPENING.ogg   title music, D major fanfare, 126 bpm, 16 bars that loop
  ending.ogg    ending music, G major, 105 bpm, played once
  gameover.ogg  the game-over tune, 2.5 seconds (its length sets how long the death lasts)
"""

import os
import subprocess
import tempfile
import wave

import numpy as np

import synth
from sequencer import Song, note_number, parse_chord

TARGET_LUFS = -14.0
CEILING_DB = -1.5  # before encoding; the decoded files are checked against -1 dBFS
QUALITY = 3
SERIALS = {"hakusin": 1101, "hurry_up": 1102, "OPENING": 1103, "ending": 1104, "gameover": 1105}

A_MINOR = [9, 11, 0, 2, 4, 5, 7]
D_MAJOR = [2, 4, 6, 7, 9, 11, 1]


NOTE_NAMES = ["c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"]


def _name(n):
    octave, pc = divmod(n, 12)
    return "%s%d" % (NOTE_NAMES[pc], octave - 1)


def harmony_below(text, chord, scale):
    """A second voice under a melody: a chord tone under every note of the chord (the nearest
    one at least a minor third down), and a diatonic third under the notes between them."""
    root, quality = parse_chord(chord)
    tones = {(root + iv) % 12 for iv in quality}
    out = []
    for tok in text.split():
        accent = "!" if tok.endswith("!") else ""
        name, _, ln = tok.rstrip("!").partition(":")
        length = ":" + ln if ln else ""
        if name == "r":
            out.append(tok)
            continue
        n = note_number(name)
        if n % 12 in tones:
            k = n - 3
            while k % 12 not in tones:
                k -= 1
        else:
            k = n
            for _ in range(2):
                k -= 1
                while k % 12 not in scale:
                    k -= 1
        out.append(_name(k) + length + accent)
    return " ".join(out)


# ---- stage music ------------------------------------------------------------------------------


def stage():
    s = Song(150, 32, loop=True)
    s.track("lead", synth.PulseLead(duty=0.25), level=-20, pan=0.05, echo=(3, 0.35, 0.22), reverb=0.12)
    s.track("second", synth.PulseLead(duty=0.125, mix2=0, vib_depth=0.1), level=-25, pan=-0.35,
            echo=(3, 0.3, 0.15), reverb=0.15)
    s.track("arp", synth.Pluck(tau=0.12, duty=0.125), level=-28, pan=0.45, echo=(2, 0.3, 0.2), reverb=0.1)
    s.track("bass", synth.Bass(), level=-22)
    s.track("pad", synth.Pad(), level=-29, pan=-0.15, reverb=0.3, lowpass=2800)
    s.track("drums", None, level=-22, reverb=0.06)

    chords = ("Am F G Em Am F G E "
              "Am F G Em F G Am Am "
              "F G C Am F G E E "
              "Dm Em F G Dm Em F E7").split()

    theme_a = [
        "a4:4 c5:2 e5:2 a5:4 g5:2 e5:2",
        "f5:6 e5:2 d5:4 c5:4",
        "d5:4 b4:2 g4:2 b4:2 d5:2 g5:4",
        "e5:12 r:4",
        "a4:4 c5:2 e5:2 a5:4 b5:2 c6:2",
        "c6:4 a5:4 f5:4 a5:4",
        "g5:2 f5:2 e5:2 d5:2 b4:4 d5:4",
        "e5:4 g#5:4 b5:8",
    ]
    theme_a2 = [
        "a5:6 e5:2 c5:4 e5:4",
        "f5:6 g5:2 a5:4 f5:4",
        "g5:6 f5:2 e5:4 d5:4",
        "e5:4 b4:4 g4:4 b4:4",
        "a4:4 c5:4 f5:4 e5:2 f5:2",
        "g5:4 d5:4 b4:4 g5:4",
        "a5:12 g5:2 e5:2",
        "a5:8 r:8",
    ]
    theme_b = [
        "c5:4 f5:4 a5:6 g5:2",
        "g5:4 d5:4 b4:4 d5:4",
        "e5:4 g5:4 c6:6 b5:2",
        "a5:8 e5:8",
        "f5:2 g5:2 a5:4 c6:4 a5:4",
        "b5:4 g5:4 d5:4 b5:4",
        "g#5:8 b5:4 d6:4",
        "e6:8 d6:2 b5:2 g#5:4",
    ]
    bridge_slow = ["d5:8 f5:8", "e5:8 g5:8", "a5:8 c6:8", "b5:8 d6:4 b5:4"]
    bridge_fast = ["f5:4 e5:4 d5:4 f5:4", "g5:4 f5:4 e5:4 g5:4", "a5:4 g5:4 f5:4 a5:4",
                   "g#5:4 b5:4 d6:4 e6:4"]

    for i, line in enumerate(theme_a):
        s.melody("lead", i, line)
    for i, line in enumerate(theme_a2):
        s.melody("lead", 8 + i, line)
    for i, line in enumerate(theme_b):
        s.melody("lead", 16 + i, line)
        if i < 6:
            s.melody("second", 16 + i, harmony_below(line, chords[16 + i], A_MINOR), vel=0.7)
    for i, line in enumerate(bridge_slow):
        s.melody("second", 24 + i, line, vel=0.8)
        s.melody("second", 24 + i, line, transpose=-12, vel=0.5)
    for i, line in enumerate(bridge_fast):
        s.melody("lead", 28 + i, line)

    drive = "R-R-8-R-R-R-8-5-"
    for bar, ch in enumerate(chords):
        if 24 <= bar < 28:
            s.bass("bass", bar, ch, "R-------5---R---")
        elif bar in (7, 23):
            s.bass("bass", bar, ch, "R-R-8-R-R-R-8-8-")
        else:
            s.bass("bass", bar, ch, drive)
        s.pad("pad", bar, ch, vel=0.4 if bar < 16 else 0.5)
        if bar < 16:
            s.arp("arp", bar, ch, "0234023402340234", low=57)
        elif bar < 24:
            s.arp("arp", bar, ch, "4320432043204320", low=57)
        else:
            s.arp("arp", bar, ch, "0123454321012345", low=50, vel=0.7)

    groove = {"kick": "X.....x.x.....x.", "snare": "....x.......x...", "hat": "x.x.x.x.x.x.x...",
              "open": "..............x."}
    fill = {"kick": "X.....x.x.......", "snare": "....x.......xxxx", "hat": "x.x.x.x.x.x.....",
            "tom_hi": "..........x.....", "tom_lo": "...........x...."}
    half = {"kick": "X.........x.....", "snare": "........x.......", "hat": "x...x...x...x..."}
    for bar in range(32):
        if 24 <= bar < 30:
            s.drums(bar, half)
        elif bar == 30:
            s.drums(bar, {"kick": "X...x...x...x...", "snare": "....x...x.x.x.x.", "hat": "x.x.x.x.x.x.x.x."})
        elif bar == 31:
            s.drums(bar, {"kick": "X...x...x...x...", "snare": "x.x.x.x.xxxxxxxx", "hat": "x.x.x.x........."})
        elif bar % 8 == 7:
            s.drums(bar, fill)
        else:
            s.drums(bar, groove)
        if bar % 8 == 0:
            s.drums(bar, {"crash": "X..............."})
    return s


# ---- hurry-up music ---------------------------------------------------------------------------


def hurry():
    """Twelve bars are exactly 16 seconds at 180 bpm: the tune climbs for eleven bars, runs up
    over E in the twelfth, and its last blow, on A minor, falls on the very frame the clock runs
    out, so that what still rings goes well with the game-over tune that starts there."""
    s = Song(180, 13, loop=False, tail=3.5)
    s.track("lead", synth.PulseLead(duty=0.5, vib_depth=0.08, decay=0.12, sustain=0.55),
            level=-20, echo=(3, 0.25, 0.15), reverb=0.08)
    s.track("brass", synth.SawBrass(attack=0.01), level=-25, pan=-0.3, reverb=0.12)
    s.track("bass", synth.Bass(bright=8, closed=2.5, tau=0.05), level=-22)
    s.track("pad", synth.Pad(attack=0.1), level=-29, pan=0.3, reverb=0.2, lowpass=3200)
    s.track("drums", None, level=-21, reverb=0.05)

    motif = [
        "e5:2 e5:2 a5:2 e5:2 g5:2 e5:2 f5:2 e5:2",
        "f5:2 f5:2 a5:2 f5:2 c6:2 a5:2 f5:2 a5:2",
        "d5:2 f5:2 a5:2 d6:2 c6:2 a5:2 f5:2 d5:2",
        "e5:2 g#5:2 b5:2 e6:2 d6:2 b5:2 g#5:2 b5:2",
    ]
    # A minor, then a semitone up, then another (three bars of it)
    blocks = [(0, ["Am", "F", "Dm", "E"]), (1, ["Bbm", "Gb", "Ebm", "F"]), (2, ["Bm", "G", "Em"])]
    bar = 0
    for shift, chords in blocks:
        for i, ch in enumerate(chords):
            s.melody("lead", bar, motif[i], transpose=shift)
            s.bass("bass", bar, ch, "R-8-R-8-R-8-R-8-" if i < 3 else "R-8-R-8-R-R-8-8-")
            s.pad("pad", bar, ch, vel=0.45)
            # brass stabs on the off-beats push it along
            for pos in (2, 6, 10, 14):
                for n in s.chord_tones(ch, 62)[:3]:
                    s.note("brass", s.bar_start(bar) + pos, 1.5, n, 0.45)
            s.drums(bar, {"kick": "X...x...x...x...", "snare": "....x.......x...",
                          "hat": "xoxoxoxoxoxoxoxo"})
            if i == 0:
                s.drums(bar, {"crash": "X..............."})
            bar += 1
    # bar 12: the run up over E
    s.melody("lead", 11, "e5:1 f5:1 g#5:1 a5:1 b5:1 c6:1 d6:1 e6:1 f6:1 e6:1 d6:1 c6:1 b5:1 d6:1 e6:2")
    s.bass("bass", 11, "E", "R-R-R-R-R-R-R-R-")
    s.pad("pad", 11, "E7", vel=0.5)
    for pos in (0, 4, 8, 12):
        for n in s.chord_tones("E7", 62)[:4]:
            s.note("brass", s.bar_start(11) + pos, 2, n, 0.5)
    s.drums(11, {"kick": "X...x...x...x...", "snare": "x.x.x.x.xxxxxxxx", "hat": "xxxxxxxxxxxxxxxx"})
    # 16 seconds in: the last blow, left to ring
    s.melody("lead", 12, "a5:3! r:13")
    s.melody("lead", 12, "a4:3! r:13", vel=0.6)
    for n in s.chord_tones("Am", 57)[:4]:
        s.note("brass", s.bar_start(12), 3, n, 0.8)
    s.note("bass", s.bar_start(12), 4, note_number("a1"), 1.0)
    s.pad("pad", 12, "Am", length=4, vel=0.6)
    s.drums(12, {"kick": "X...............", "crash": "X...............", "timpani": "X..............."})
    return s


# ---- title music ------------------------------------------------------------------------------


def opening():
    s = Song(126, 16, loop=True)
    s.track("lead", synth.SawBrass(), level=-20, pan=0.1, echo=(6, 0.25, 0.12), reverb=0.2)
    s.track("harmony", synth.SawBrass(brightness=6), level=-25, pan=-0.3, reverb=0.2)
    s.track("bell", synth.Bell(), level=-29, pan=0.4, echo=(3, 0.35, 0.25), reverb=0.25)
    s.track("bass", synth.Bass(bright=5, closed=2.0, tau=0.12), level=-23)
    s.track("pad", synth.Pad(attack=0.3), level=-27, pan=-0.1, reverb=0.35, lowpass=3000)
    s.track("drums", None, level=-22, reverb=0.12)

    chords = "D A Bm G D A G A Bm G D A G A D A".split()
    tune = [
        "a4:4 d5:4 f#5:4 a5:4",
        "a5:6 g5:2 f#5:4 e5:4",
        "f#5:4 d5:4 b4:4 d5:4",
        "g5:8 f#5:4 e5:4",
        "a4:4 d5:4 f#5:4 a5:4",
        "c#6:6 b5:2 a5:4 e5:4",
        "b5:4 a5:4 g5:4 f#5:4",
        "e5:12 r:4",
        "f#5:4 b5:4 d6:6 c#6:2",
        "b5:4 g5:4 d5:4 g5:4",
        "a5:4 f#5:4 d5:4 f#5:4",
        "e5:4 a5:4 c#6:8",
        "d6:6 c#6:2 b5:4 g5:4",
        "a5:6 b5:2 c#6:4 e6:4",
        "d6:16",
        "r:8 f#5:2 e5:2 d5:2 c#5:2",
    ]
    for bar, line in enumerate(tune):
        s.melody("lead", bar, line)
        if 8 <= bar < 15:
            s.melody("harmony", bar, harmony_below(line, chords[bar], D_MAJOR), vel=0.7)
    march = "R-----R-5---5-R-"
    for bar, ch in enumerate(chords):
        s.bass("bass", bar, ch, march if bar % 4 != 3 else "R---5---R-R-8-5-")
        s.pad("pad", bar, ch, vel=0.45, low=50)
        if bar % 2 == 1:
            s.arp("bell", bar, ch, "............2.4.", low=74, vel=0.5)
    roll = {"kick": "X.......X.......", "snare": "....x..o....x.xo", "timpani": "X.......x......."}
    for bar in range(16):
        pat = dict(roll)
        pat["hat"] = "x.x.x.x.x.x.x.x."
        if bar % 4 == 3:
            pat["snare"] = "....x..o..x.xxxx"
        if bar == 15:
            pat["snare"] = "....x.xxx.xxxxxx"
            pat["tom_hi"] = "............x..."
            pat["tom_lo"] = "..............x."
        s.drums(bar, pat)
        if bar % 8 == 0:
            s.drums(bar, {"crash": "X..............."})
    return s


# ---- ending music -----------------------------------------------------------------------------


def ending():
    s = Song(105, 20, loop=False, tail=4.0)
    s.track("lead", synth.Flute(), level=-20, pan=0.05, echo=(6, 0.3, 0.18), reverb=0.3)
    s.track("harp", synth.Pluck(tau=0.6, brightness=6), level=-25, pan=0.35, reverb=0.25)
    s.track("bell", synth.Bell(), level=-30, pan=-0.4, echo=(3, 0.3, 0.25), reverb=0.3)
    s.track("bass", synth.Bass(bright=3, closed=1.4, tau=0.15, sustain=0.85), level=-24)
    s.track("pad", synth.Pad(attack=0.5, brightness=4), level=-26, pan=-0.2, reverb=0.4, lowpass=2400)
    s.track("drums", None, level=-28, reverb=0.15)

    chords = ("G C "
              "G D Em C G D C D "
              "G D Em Bm C G Am7 D7 "
              "G G").split()
    tune = {
        2: "b4:6 a4:2 g4:4 b4:4",
        3: "a4:8 f#4:4 a4:4",
        4: "g4:6 f#4:2 e4:4 g4:4",
        5: "e4:12 d4:4",
        6: "d4:4 g4:4 b4:4 d5:4",
        7: "f#5:6 e5:2 d5:8",
        8: "e5:4 d5:4 c5:4 b4:4",
        9: "a4:12 r:4",
        10: "d5:6 c5:2 b4:4 d5:4",
        11: "f#5:6 e5:2 d5:4 a4:4",
        12: "g5:6 f#5:2 e5:4 b4:4",
        13: "d5:8 f#5:8",
        14: "e5:4 g5:4 c6:6 b5:2",
        15: "b5:4 a5:4 g5:4 d5:4",
        16: "c5:4 e5:4 a5:4 g5:4",
        17: "f#5:8 a5:4 c6:4",
        18: "b5:24",
    }
    for bar, line in tune.items():
        s.melody("lead", bar, line, vel=0.75)
    for bar, ch in enumerate(chords):
        if bar < 18:
            s.arp("harp", bar, ch, "0-1-2-3-4-3-2-1-", low=55, vel=0.55)
            s.pad("pad", bar, ch, vel=0.4, low=52)
            s.bass("bass", bar, ch, "R-------5-------" if bar < 10 else "R-----5-8---5---")
        if bar in (5, 9, 13, 17):
            s.arp("bell", bar, ch, "........4.3.2...", low=79, vel=0.45)
        if 10 <= bar < 18:
            s.drums(bar, {"kick": "x.......x.......", "rim": "....o.......o...", "hat": "..o...o...o...o."})
    # the last chord, held and let ring
    s.arp("harp", 18, "G", "0123456---------", low=43, vel=0.6)
    s.pad("pad", 18, "G", length=28, vel=0.45, low=52)
    s.note("bass", s.bar_start(18), 24, note_number("g2"), 0.8)
    s.drums(18, {"kick": "x...............", "crash": "o..............."})
    s.note("bell", s.bar_start(18) + 8, 1, note_number("d7"), 0.4)
    s.note("bell", s.bar_start(18) + 12, 1, note_number("g7"), 0.3)
    return s


# ---- game over --------------------------------------------------------------------------------

GAMEOVER_SECONDS = 2.5


def gameover():
    s = Song(120, 2, loop=False, tail=2.0)
    s.track("lead", synth.PulseLead(duty=0.25, vib_depth=0.25, sustain=0.8), level=-20, echo=(2, 0.25, 0.12),
            reverb=0.15)
    s.track("bass", synth.Bass(bright=4), level=-23)
    s.track("pad", synth.Pad(attack=0.05), level=-26, reverb=0.3, lowpass=2600)
    s.track("drums", None, level=-25, reverb=0.1)
    # a falling line, C B Bb A, over a bass that sinks with it; then the minor chord
    s.melody("lead", 0, "c5:2 b4:2 bb4:2 a4:4 r:1 a4:8", vel=0.85)
    s.melody("lead", 0, "r:6 r:4 r:1 e4:8", vel=0.5)
    s.melody("bass", 0, "f2:2 e2:2 eb2:2 d2:4 r:1 a1:8")
    s.pad("pad", 0, "F", length=2, low=53, vel=0.4)
    s.pad("pad", 0, "E", length=2, low=52, vel=0.4, offset=2)
    s.pad("pad", 0, "Gm", length=2, low=50, vel=0.4, offset=4)
    s.pad("pad", 0, "Dm", length=5, low=50, vel=0.45, offset=6)
    s.pad("pad", 0, "Am", length=8, low=52, vel=0.5, offset=11)
    s.drums(0, {"timpani": "X.........x....."})
    return s


# ---- mastering --------------------------------------------------------------------------------

SONGS = [
    ("hakusin", stage),
    ("hurry_up", hurry),
    ("OPENING", opening),
    ("ending", ending),
    ("gameover", gameover),
]


def master(name, song, ceiling_db=CEILING_DB):
    """The finished samples: cut to length (the game-over tune), brought to the common
    loudness, and with any peak above the ceiling held down by the limiter."""
    mix = song.render()
    if name == "gameover":
        n = int(GAMEOVER_SECONDS * synth.SR)
        mix = mix[:n]
        if mix.shape[0] < n:
            mix = np.concatenate([mix, np.zeros((n - mix.shape[0], 2))])
        fade = int(0.35 * synth.SR)
        mix[-fade:] *= np.linspace(1, 0, fade)[:, None] ** 2
    gain = 10 ** ((TARGET_LUFS - synth.loudness(mix)) / 20.0)
    mix = mix * gain
    return synth.limit(mix, 10 ** (ceiling_db / 20.0), circular=song.loop)


def write_wav(path, mix):
    pcm = np.clip(np.round(mix * 32767.0), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(synth.SR)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
        return data.reshape(-1, w.getnchannels()).astype(np.float64) / 32768.0, w.getframerate()


def encode(mix, path, serial, title, quality=QUALITY):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, mix)
        subprocess.run(
            ["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-t", title,
             "-a", "Velkaronde", "-o", path, wav],
            check=True,
        )


def decode(path):
    """The samples a player would get back from an Ogg file, through oggdec."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
        return read_wav(wav)


PEAK_LIMIT_DB = -1.0

# A loop's file starts at most this far before its first downbeat, at one of this many
# candidate points (see loop_starts).
LOOP_LEAD_SECONDS = 0.01
LOOP_CANDIDATES = 8


def seam_step(x):
    """The step from a file's last sample back to its first, as a fraction of full scale (the
    larger of the two channels): what a player hears at every pass of a loop."""
    return float(np.max(np.abs(x[0] - x[-1])))


def loop_starts(mix, lead=LOOP_LEAD_SECONDS, count=LOOP_CANDIDATES):
    """Where a looped file may start: the samples within `lead` seconds before the downbeat at
    sample 0 where both channels are nearest to zero and flattest, best first. The mix is one
    pass of a circular piece, so any start joins itself; but on the downbeat the drums start
    with steps of several per cent of full scale, and there the encoder's errors at the two
    ends of the stream add up to a click. A few milliseconds earlier the music is still."""
    n = mix.shape[0]
    starts = np.arange(n - int(lead * synth.SR), n + 1) % n
    here, before = mix[starts], mix[starts - 1]
    score = np.max(np.abs(here), axis=1) + np.max(np.abs(here - before), axis=1)
    return [int(starts[i]) for i in np.argsort(score, kind="stable")[:count]]


def encode_loop(mix, path, serial, title):
    """Encodes a loop turned round to start at whichever of its quiet points decodes with the
    smallest seam; the file keeps its length in samples. Returns the decoded samples."""
    best = None
    with tempfile.TemporaryDirectory() as tmp:
        for i, start in enumerate(loop_starts(mix)):
            trial = os.path.join(tmp, "%d.ogg" % i)
            encode(np.roll(mix, -start, axis=0), trial, serial, title)
            x, _ = decode(trial)
            if best is None or seam_step(x) < best[0]:
                best = (seam_step(x), trial, x)
        os.replace(best[1], path)
    return best[2]


def build_all(out_dir):
    """Writes the five tunes. The encoder can overshoot a peak a little, so each file is decoded
    again and, if a peak passes -1 dBFS, made once more with the ceiling lowered by the excess."""
    written = []
    for name, make in SONGS:
        song = make()
        path = os.path.join(out_dir, name + ".ogg")
        ceiling = CEILING_DB
        for _ in range(5):
            mix = master(name, song, ceiling)
            if song.loop:
                x = encode_loop(mix, path, SERIALS[name], name)
            else:
                encode(mix, path, SERIALS[name], name)
                x, _ = decode(path)
            peak = 20 * np.log10(np.max(np.abs(x)))
            if peak <= PEAK_LIMIT_DB:
                break
            ceiling -= peak - PEAK_LIMIT_DB + 0.2
        else:
            raise RuntimeError("%s: peak %.2f dBFS stays above %.1f" % (name, peak, PEAK_LIMIT_DB))
        written.append(path)
    return written
