"""The shell's sound effects: short sounds made from the synthesiser's oscillators, each a few
tens to a few hundred milliseconds, soft at the edges (a short fade in and out, so nothing
clicks), rounded off at the top and brought to one common peak level.

  shot          the hero's shot: a quick falling blip
  enemy_hit     a bullet hits an enemy: a short knock
  enemy_down    an enemy is destroyed: a little noise burst that falls away
  pickup        an item is picked up: two rising bell notes
  hurt          the hero is hurt: a low falling buzz
  death         the hero falls: a slow falling tone under noise
  boss_hit      a bullet hits the boss: a heavier knock
  boss_down     the boss is destroyed: a long rumbling burst
  map_change    the screen changes to the next map: a soft swish
  pause         the pause menu opens: two falling notes
  menu_move     the cursor moves in a menu: a tiny tick
  menu_choose   a menu line is chosen: two rising notes

Each is written as file/effects/NAME.ogg.
"""

import math
import os

import numpy as np

import music
import synth

SR = synth.SR
PEAK_DB = -4.0  # every effect's peak before encoding; quieter than the music's ceiling
QUALITY = 4
FIRST_SERIAL = 2101

# seconds: (shortest, longest), for the checker
LENGTHS = {
    "shot": (0.04, 0.2),
    "enemy_hit": (0.04, 0.2),
    "enemy_down": (0.15, 0.5),
    "pickup": (0.1, 0.4),
    "hurt": (0.1, 0.4),
    "death": (0.3, 0.9),
    "boss_hit": (0.05, 0.3),
    "boss_down": (0.5, 1.5),
    "map_change": (0.1, 0.4),
    "pause": (0.08, 0.3),
    "menu_move": (0.02, 0.12),
    "menu_choose": (0.08, 0.3),
}


def _t(seconds):
    return np.arange(int(seconds * SR)) / SR


def _glide(f0, f1, seconds, curve=0.3):
    """A per-sample frequency from f0 to f1, falling (or rising) exponentially."""
    t = _t(seconds)
    return f1 + (f0 - f1) * np.exp(-t / (curve * seconds))


def _noise(seconds, lo, hi, seed):
    return synth._band_noise(int(seconds * SR), lo, hi, seed)


def _soft(x, attack=0.002, release=0.01):
    """A short fade at each end, so the sound starts and stops without a click."""
    n = x.shape[0]
    a = max(1, int(attack * SR))
    r = max(1, int(release * SR))
    env = np.ones(n)
    env[:a] = np.linspace(0, 1, a)
    env[-r:] = np.minimum(env[-r:], np.linspace(1, 0, r))
    return x * env


def _lowpass(x, cutoff):
    m = synth.fast_len(x.shape[0])
    spectrum = np.fft.rfft(x, m) * synth.lowpass_shape(synth.freqs(m), cutoff)
    return np.fft.irfft(spectrum, m)[: x.shape[0]]


def shot():
    f = _glide(1400, 500, 0.09, 0.35)
    x = synth.pulse(f, 0.25) * synth.decay_env(len(f), 0.03)
    return _lowpass(x, 5000)


def enemy_hit():
    t = _t(0.08)
    f = _glide(420, 180, 0.08, 0.4)
    tone = synth.triangle(f) * np.exp(-t / 0.025)
    click = _noise(0.08, 1200, 6000, 21) * np.exp(-t / 0.008) * 0.5
    return tone + click


def enemy_down():
    t = _t(0.32)
    burst = _noise(0.32, 200, 5000, 22) * np.exp(-t / 0.08)
    f = _glide(320, 70, 0.32, 0.4)
    body = synth.triangle(f) * np.exp(-t / 0.1) * 0.7
    return _lowpass(burst * 0.8 + body, 4000)


def _bell_notes(notes, step, tail, duty=None):
    """Notes one after another, `step` seconds apart, each ringing for `tail` seconds."""
    total = step * (len(notes) - 1) + tail
    n = int(total * SR)
    x = np.zeros(n)
    for i, note in enumerate(notes):
        t = _t(tail)
        f = np.full(len(t), synth.midi_freq(note))
        if duty is None:
            v = (np.sin(2 * math.pi * f * t) + 0.3 * np.sin(4 * math.pi * f * t)) * np.exp(-t / (tail / 3))
        else:
            v = synth.pulse(f, duty) * np.exp(-t / (tail / 3)) * 0.6
        s = int(i * step * SR)
        x[s : s + len(v)] += v[: n - s]
    return x


def pickup():
    return _bell_notes([81, 88], 0.06, 0.16)


def hurt():
    f = _glide(330, 110, 0.2, 0.5)
    t = _t(0.2)
    x = synth.pulse(f, 0.5) * np.exp(-t / 0.07)
    return _lowpass(x, 2200)


def death():
    t = _t(0.7)
    f = _glide(440, 55, 0.7, 0.45)
    tone = synth.pulse(f, 0.35) * np.exp(-t / 0.25)
    noise = _noise(0.7, 100, 3000, 23) * np.exp(-t / 0.2) * 0.4
    return _lowpass(tone + noise, 2500)


def boss_hit():
    t = _t(0.14)
    f = _glide(200, 80, 0.14, 0.4)
    tone = np.sin(2 * math.pi * np.cumsum(f) / SR) * np.exp(-t / 0.05)
    click = _noise(0.14, 600, 4000, 24) * np.exp(-t / 0.012) * 0.6
    return _lowpass(tone + click, 3500)


def boss_down():
    t = _t(1.1)
    rumble = _noise(1.1, 40, 1500, 25) * np.exp(-t / 0.35)
    f = _glide(160, 35, 1.1, 0.5)
    body = np.sin(2 * math.pi * np.cumsum(f) / SR) * np.exp(-t / 0.4)
    # three bursts, a little apart, as the boss breaks up
    x = rumble + body
    for i, start in enumerate((0.0, 0.18, 0.36)):
        s = int(start * SR)
        b = _noise(0.3, 150, 5000, 26 + i) * np.exp(-_t(0.3) / 0.06) * (0.8 - 0.2 * i)
        x[s : s + len(b)] += b
    return _lowpass(x, 3000)


def map_change():
    t = _t(0.22)
    whoosh = _noise(0.22, 500, 4000, 30)
    env = np.sin(math.pi * t / 0.22) ** 2
    return _lowpass(whoosh * env * 0.7, 3000)


def pause():
    return _bell_notes([76, 69], 0.07, 0.12, duty=0.5)


def menu_move():
    t = _t(0.045)
    return synth.pulse(np.full(len(t), 1320.0), 0.5) * np.exp(-t / 0.012) * 0.6


def menu_choose():
    return _bell_notes([72, 79], 0.06, 0.12, duty=0.5)


EFFECTS = [
    ("shot", shot),
    ("enemy_hit", enemy_hit),
    ("enemy_down", enemy_down),
    ("pickup", pickup),
    ("hurt", hurt),
    ("death", death),
    ("boss_hit", boss_hit),
    ("boss_down", boss_down),
    ("map_change", map_change),
    ("pause", pause),
    ("menu_move", menu_move),
    ("menu_choose", menu_choose),
]

# Relative levels: the frequent ones sit back, the rare ones may stand out.
LEVELS_DB = {"shot": -8.0, "menu_move": -6.0, "enemy_hit": -4.0, "map_change": -6.0}


def master(name, mono):
    x = _soft(np.asarray(mono, dtype=np.float64))
    peak = np.max(np.abs(x)) + 1e-12
    x = x / peak * 10 ** ((PEAK_DB + LEVELS_DB.get(name, 0.0)) / 20.0)
    return np.stack([x, x], axis=1)


def build_all(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    written = []
    for i, (name, make) in enumerate(EFFECTS):
        path = os.path.join(out_dir, name + ".ogg")
        music.encode(master(name, make()), path, FIRST_SERIAL + i, name, quality=QUALITY)
        written.append(path)
    return written
