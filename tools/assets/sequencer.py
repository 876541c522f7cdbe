"""Scores written as text, placed on a grid of sixteenth notes, and rendered through the
instruments of synth.py into a stereo mix.

Notation, all durations in sixteenth notes:
  melody   "a4:4 c5:2 e5:2 r:4 g#5:8"  - note name, optional # or b, octave; ':' length
           (the last length is kept when one is left out); "r" is a rest; a trailing "!"
           accents the note.
  chords   "Am F G E7" - root, then "", "m", "7", "m7", "maj7", "sus4", "dim" or "5".
  patterns one character per sixteenth: for drums "x" hit, "X" accent, "o" soft, "." nothing;
           for bass "R" root, "3" third, "5" fifth, "7" seventh, "8" octave, "-" holds the note
           before, "." rest; for arpeggios "0".."9" the n-th chord tone counted upwards.
"""

import re

import numpy as np

import synth

NOTE_INDEX = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
QUALITIES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11),
    "sus4": (0, 5, 7),
    "dim": (0, 3, 6),
    "5": (0, 7),
}


def note_number(name):
    """MIDI number of a name such as "c#5" or "bb3" (middle C is c4 = 60)."""
    m = re.fullmatch(r"([a-g])([#b]?)(-?\d)", name)
    if not m:
        raise ValueError("bad note %r" % name)
    n = NOTE_INDEX[m.group(1)] + (1 if m.group(2) == "#" else -1 if m.group(2) == "b" else 0)
    return 12 * (int(m.group(3)) + 1) + n


def parse_chord(sym):
    m = re.fullmatch(r"([A-G])([#b]?)(.*)", sym)
    if not m or m.group(3) not in QUALITIES:
        raise ValueError("bad chord %r" % sym)
    root = NOTE_INDEX[m.group(1).lower()] + (1 if m.group(2) == "#" else -1 if m.group(2) == "b" else 0)
    return root % 12, QUALITIES[m.group(3)]


def parse_melody(text):
    """[(pitch or None, length, accent)] from melody notation."""
    out = []
    length = 4
    for tok in text.split():
        accent = tok.endswith("!")
        tok = tok.rstrip("!")
        name, _, ln = tok.partition(":")
        if ln:
            length = float(ln)
        out.append((None if name == "r" else note_number(name), length, accent))
    return out


class Track:
    """One voice of a piece. level: how loud the voice is on its own, in LUFS; the mix sets
    each voice's gain to meet it, so a score says how the voices balance, not how an
    instrument happens to come out. (The whole piece is brought to its final level later.)"""

    def __init__(self, instrument, level=-20.0, pan=0.0, echo=None, reverb=0.0, lowpass=None):
        self.instrument = instrument
        self.level = level
        self.pan = pan
        self.echo = echo  # (delay in sixteenths, feedback, mix)
        self.reverb = reverb
        self.lowpass = lowpass
        self.notes = []  # (start in sixteenths, length in sixteenths, pitch, velocity)


class Song:
    """A piece of bars x 16 sixteenth notes at a tempo. loop: the last bar leads straight back
    into the first, and every sound still ringing at the end is carried round to the start, so
    that the file loops without a seam."""

    def __init__(self, bpm, bars, loop, tail=3.0, beats=4):
        self.bpm = bpm
        self.bars = bars
        self.loop = loop
        self.tail = tail
        self.steps_per_bar = beats * 4
        self.step = synth.SR * 60.0 / bpm / 4.0
        self.tracks = {}
        self.drum_hits = []  # (start in sixteenths, name, velocity, track name)
        self.kit = synth.drum_kit()

    # ---- writing -----------------------------------------------------------------------------
    def track(self, name, *args, **kw):
        self.tracks[name] = Track(*args, **kw)
        return self.tracks[name]

    def bar_start(self, bar):
        return bar * self.steps_per_bar

    def note(self, track, start, length, pitch, vel=0.8):
        self.tracks[track].notes.append((start, length, pitch, vel))

    def melody(self, track, bar, text, transpose=0, vel=0.8, legato=1.0):
        """Writes a melody from the start of a bar on; returns the position after it."""
        pos = self.bar_start(bar)
        for pitch, length, accent in parse_melody(text):
            if pitch is not None:
                self.note(track, pos, length * legato, pitch + transpose, min(1.0, vel * (1.25 if accent else 1.0)))
            pos += length
        return pos

    def chord_tones(self, sym, low):
        """The chord's tones counted upwards from the first one at or above MIDI note low."""
        root, q = parse_chord(sym)
        tones = []
        octave = 0
        while len(tones) < 16:
            for iv in q:
                n = 12 * octave + root + iv
                if n >= low:
                    tones.append(n)
            octave += 1
        return sorted(tones)

    def bass(self, track, bar, sym, pattern, octave=2, vel=0.85):
        root, q = parse_chord(sym)
        base = 12 * (octave + 1) + root
        third = q[1] if len(q) > 2 else 7
        fifth = 7 if 7 in q else q[-1]
        seventh = 10 if 10 in q else 11 if 11 in q else 12
        names = {"R": 0, "3": third, "5": fifth, "7": seventh, "8": 12}
        self._pattern_notes(track, bar, pattern, lambda ch: base + names[ch], "R3578", vel)

    def arp(self, track, bar, sym, pattern, low=60, vel=0.6):
        tones = self.chord_tones(sym, low)
        self._pattern_notes(track, bar, pattern, lambda ch: tones[int(ch)], "0123456789", vel)

    def _pattern_notes(self, track, bar, pattern, pitch_of, symbols, vel):
        pattern = pattern.replace(" ", "")
        start = self.bar_start(bar)
        i = 0
        while i < len(pattern):
            ch = pattern[i]
            if ch in symbols:
                length = 1
                while i + length < len(pattern) and pattern[i + length] == "-":
                    length += 1
                self.note(track, start + i, length, pitch_of(ch), vel)
                i += length
            else:
                i += 1

    def pad(self, track, bar, sym, length=16, low=55, voices=4, vel=0.5, offset=0):
        for n in self.chord_tones(sym, low)[:voices]:
            self.note(track, self.bar_start(bar) + offset, length, n, vel)

    def drums(self, bar, patterns, track="drums", vel=0.9):
        """patterns: {drum name: pattern string}; "x" hit, "X" accent, "o" soft."""
        start = self.bar_start(bar)
        for name, pat in patterns.items():
            pat = pat.replace(" ", "")
            for i, ch in enumerate(pat):
                if ch in "xXo":
                    v = {"x": 0.8, "X": 1.0, "o": 0.45}[ch] * vel
                    self.drum_hits.append((start + i, name, v, track))

    # ---- rendering ---------------------------------------------------------------------------
    def length_samples(self):
        return int(round(self.bars * self.steps_per_bar * self.step))

    def render(self):
        """The stereo mix (samples x 2). A loop is exactly one pass long and seamless; anything
        else runs on for its tail and is cut after its last sound."""
        n = self.length_samples()
        total = n + int(self.tail * synth.SR)
        if self.loop:
            m = n  # circular: whatever rings past the end comes round to the start
        else:
            m = synth.fast_len(total + int(synth.REVERB_SECONDS * synth.SR))
        f = synth.freqs(m)

        def spectrum(stereo):
            if self.loop:
                stereo = fold(stereo, n)
            return np.fft.rfft(stereo, m, axis=0)

        mix = np.zeros((len(f), 2), dtype=complex)
        send = np.zeros((len(f), 2), dtype=complex)

        def add(spectrum, tr):
            if tr.lowpass:
                spectrum = spectrum * synth.lowpass_shape(f, tr.lowpass)[:, None]
            if tr.echo:
                d, fb, amount = tr.echo
                same, cross = synth.echo_spectra(int(round(d * self.step)), fb, amount, m)
                spectrum = np.stack([spectrum[:, 0] * same + spectrum[:, 1] * cross,
                                 spectrum[:, 1] * same + spectrum[:, 0] * cross], axis=1)
            alone = np.fft.irfft(spectrum, m, axis=0)
            if not self.loop:
                alone = alone[:total]
            if np.any(alone):
                spectrum = spectrum * 10 ** ((tr.level - synth.loudness(alone)) / 20.0)
            mix[:] += spectrum
            send[:] += spectrum * tr.reverb

        for name, tr in self.tracks.items():
            if tr.instrument is None:
                continue
            mono = np.zeros(total)
            for start, length, pitch, vel in tr.notes:
                s = int(round(start * self.step))
                n_on = max(1, int(round(length * self.step)))
                x = tr.instrument.render(synth.midi_freq(pitch), n_on, vel)
                # no note starts or stops with a jump: 1 ms in, 5 ms out
                k_in, k_out = min(len(x), 44), min(len(x), 220)
                x[:k_in] *= np.linspace(0.0, 1.0, k_in)
                x[len(x) - k_out :] *= np.linspace(1.0, 0.0, k_out)
                e = min(total, s + len(x))
                mono[s:e] += x[: e - s]
            gl, gr = synth.pan_gains(tr.pan)
            add(spectrum(np.stack([mono * gl, mono * gr], axis=1)), tr)

        drum_buses = {}
        for start, name, vel, trname in self.drum_hits:
            s = int(round(start * self.step))
            x = self.kit[name] * vel
            e = min(total, s + len(x))
            gl, gr = synth.pan_gains(DRUM_PAN.get(name, 0.0))
            bus = drum_buses.setdefault(trname, np.zeros((total, 2)))
            bus[s:e, 0] += x[: e - s] * gl
            bus[s:e, 1] += x[: e - s] * gr
        for trname, stereo in drum_buses.items():
            tr = self.tracks.get(trname) or Track(None, level=-22, reverb=0.08)
            add(spectrum(stereo), tr)

        rl, rr = synth.reverb_spectra(m)
        mix[:, 0] += send[:, 0] * rl
        mix[:, 1] += send[:, 1] * rr
        mix *= synth.highpass_shape(f, 25)[:, None]
        out = np.fft.irfft(mix, m, axis=0)
        if self.loop:
            return out
        return trim_tail(out[:total])


DRUM_PAN = {"hat": 0.3, "open": 0.3, "crash": -0.25, "tom_hi": -0.3, "tom_lo": 0.25, "rim": -0.15}


def fold(x, n):
    """Adds everything past sample n onto the start (repeatedly, for tails longer than n) and
    cuts the buffer to n samples: the steady state of the piece played round and round."""
    out = x[:n].copy()
    pos = n
    while pos < x.shape[0]:
        chunk = x[pos : pos + n]
        out[: chunk.shape[0]] += chunk
        pos += n
    return out


def trim_tail(x, floor=1e-4, fade=0.05):
    """Cuts the silence after the last sound and fades the last few milliseconds to zero."""
    loud = np.nonzero(np.max(np.abs(x), axis=1) > floor)[0]
    end = int(loud[-1]) + 1 if len(loud) else x.shape[0]
    end = min(x.shape[0], end + int(fade * synth.SR))
    y = x[:end].copy()
    k = min(end, int(fade * synth.SR))
    y[end - k :] *= np.linspace(1, 0, k)[:, None]
    return y
