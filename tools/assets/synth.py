"""A small software synthesiser: band-limited oscillators, envelopes, the instruments the tunes
use, a drum kit, and the effects and level tools of the mixing desk.

Everything works on whole numpy arrays of float64 samples at 44100 Hz. Randomness (noise for
drums) comes from fixed seeds, so the same score always gives the same samples.
"""

import math

import numpy as np

SR = 44100


def midi_freq(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# ---- oscillators ------------------------------------------------------------------------------


def _polyblep(t, dt):
    """The band-limiting correction for a unit step at phase 0 (t in 0..1, dt = f / SR)."""
    out = np.zeros_like(t)
    a = t < dt
    x = t[a] / dt[a]
    out[a] = x + x - x * x - 1.0
    b = t > 1.0 - dt
    x = (t[b] - 1.0) / dt[b]
    out[b] = x * x + x + x + 1.0
    return out


def phase_of(freq):
    """Running phase (0..1) for a per-sample frequency array, and the step per sample."""
    dt = freq / SR
    ph = np.cumsum(dt) - dt[0]
    return np.mod(ph, 1.0), dt


def pulse(freq, duty=0.5):
    ph, dt = phase_of(freq)
    a = 2.0 * ph - 1.0 - _polyblep(ph, dt)
    ph2 = np.mod(ph + duty, 1.0)
    b = 2.0 * ph2 - 1.0 - _polyblep(ph2, dt)
    return 0.5 * (a - b)


def additive(freq, amps):
    """Sum of harmonics k = 1.. with the given amplitudes (a list of numbers or of per-sample
    arrays); harmonics above the Nyquist frequency are left out."""
    ph, _ = phase_of(freq)
    base = 2 * math.pi * ph
    out = np.zeros_like(freq)
    top = float(np.max(freq))
    for k, a in enumerate(amps, start=1):
        if k * top >= SR * 0.45:
            break
        out += a * np.sin(k * base)
    return out


def triangle(freq, harmonics=9):
    amps = []
    for k in range(1, harmonics * 2, 1):
        if k % 2 == 1:
            sign = 1 if (k // 2) % 2 == 0 else -1
            amps.append(sign * 8 / (math.pi * math.pi * k * k))
        else:
            amps.append(0.0)
    return additive(freq, amps)


def vibrato(base, n, rate=5.5, depth=0.15, delay=0.18):
    """A per-sample frequency: base, with a vibrato of depth semitones that fades in after
    delay seconds."""
    t = np.arange(n) / SR
    fade = np.clip((t - delay) / 0.25, 0.0, 1.0)
    return base * 2.0 ** (depth * fade * np.sin(2 * math.pi * rate * t) / 12.0)


# ---- envelopes --------------------------------------------------------------------------------


def adsr(n_on, attack, decay, sustain, release):
    """Attack, decay and sustain while the note is held (n_on samples), then a release; the
    result is n_on + release samples long. Times in seconds."""
    a = max(1, int(attack * SR))
    d = max(1, int(decay * SR))
    r = max(1, int(release * SR))
    env = np.empty(n_on + r)
    t = np.arange(n_on)
    held = np.where(
        t < a,
        t / a,
        sustain + (1.0 - sustain) * np.exp(-(t - a) / d * 3.0),
    )
    env[:n_on] = held
    last = held[-1] if n_on > 0 else 0.0
    env[n_on:] = last * np.exp(-np.arange(r) / r * 6.0) * (1 - np.arange(r) / r)
    return env


def decay_env(n, tau):
    return np.exp(-np.arange(n) / (tau * SR))


# ---- instruments ------------------------------------------------------------------------------


class Instrument:
    """Turns one note into samples: render(freq, n_on, velocity) -> mono array, which may run
    past n_on by the release."""

    release = 0.1

    def render(self, freq, n_on, vel):
        raise NotImplementedError


class PulseLead(Instrument):
    """A singing pulse wave with delayed vibrato and a second, slightly detuned voice."""

    def __init__(self, duty=0.25, attack=0.008, decay=0.25, sustain=0.7, release=0.12,
                 vib_depth=0.18, detune=0.07, mix2=0.4, duty2=0.5):
        self.duty, self.duty2 = duty, duty2
        self.attack, self.decay, self.sustain, self.release = attack, decay, sustain, release
        self.vib_depth, self.detune, self.mix2 = vib_depth, detune, mix2

    def render(self, freq, n_on, vel):
        env = adsr(n_on, self.attack, self.decay, self.sustain, self.release)
        n = len(env)
        f = vibrato(freq, n, depth=self.vib_depth)
        x = pulse(f, self.duty)
        if self.mix2:
            x = x + self.mix2 * pulse(f * 2 ** (self.detune / 12), self.duty2)
        return x * env * vel


class SawBrass(Instrument):
    """Two detuned saws whose brightness swells with each note, like a small brass section."""

    release = 0.15

    def __init__(self, attack=0.03, sustain=0.8, brightness=10):
        self.attack, self.sustain, self.brightness = attack, sustain, brightness

    def render(self, freq, n_on, vel):
        env = adsr(n_on, self.attack, 0.3, self.sustain, self.release)
        n = len(env)
        f = vibrato(freq, n, depth=0.12, delay=0.25)
        t = np.arange(n) / SR
        # harmonics open up during the attack and settle back
        open_ = 0.55 + 0.45 * np.exp(-t / 0.25) * np.clip(t / 0.03, 0, 1)
        amps = []
        for k in range(1, 32):
            amps.append((1.0 / k) * np.exp(-k / (self.brightness * open_)))
        x = additive(f, amps) + additive(f * 2 ** (0.08 / 12), amps) * 0.7
        return x * env * vel * 0.9


class Flute(Instrument):
    """A soft triangle with a breath of noise at the start and gentle vibrato."""

    release = 0.2

    def __init__(self, seed=11):
        self.rng = np.random.default_rng(seed)

    def render(self, freq, n_on, vel):
        env = adsr(n_on, 0.04, 0.4, 0.85, self.release)
        n = len(env)
        f = vibrato(freq, n, depth=0.2, rate=5.0, delay=0.22)
        x = triangle(f) + 0.25 * additive(f, [0, 0.3, 0, 0.1])
        breath = self.rng.standard_normal(n) * np.exp(-np.arange(n) / (0.05 * SR)) * 0.08
        return (x + breath) * env * vel


class Pluck(Instrument):
    """A short plucked note: bright at first, its upper harmonics dying faster."""

    release = 0.05

    def __init__(self, tau=0.35, brightness=8, duty=None):
        self.tau, self.brightness, self.duty = tau, brightness, duty

    def render(self, freq, n_on, vel):
        n = n_on + int(self.tau * 2.5 * SR)
        t = np.arange(n) / SR
        f = np.full(n, freq)
        if self.duty is not None:
            x = pulse(f, self.duty) * np.exp(-t / self.tau)
        else:
            amps = [(1.0 / k) * np.exp(-t * k / (self.tau * self.brightness)) for k in range(1, 16)]
            x = additive(f, amps) * np.exp(-t / self.tau)
        # let go at the end of the note
        cut = np.ones(n)
        rel = int(0.04 * SR)
        if n_on + rel < n:
            cut[n_on : n_on + rel] = np.linspace(1, 0, rel)
            cut[n_on + rel :] = 0
        return x * cut * vel


class Bass(Instrument):
    """A round bass: a saw whose brightness closes quickly after the attack."""

    release = 0.04

    def __init__(self, bright=6.0, closed=1.8, tau=0.09, sustain=0.75, sub=0.5):
        self.bright, self.closed, self.tau, self.sustain, self.sub = bright, closed, tau, sustain, sub

    def render(self, freq, n_on, vel):
        env = adsr(n_on, 0.004, 0.2, self.sustain, self.release)
        n = len(env)
        t = np.arange(n) / SR
        f = np.full(n, freq)
        width = self.closed + (self.bright - self.closed) * np.exp(-t / self.tau)
        amps = [(1.0 / k) * np.exp(-(k - 1) / width) for k in range(1, 24)]
        amps[0] = amps[0] + self.sub
        return additive(f, amps) * env * vel


class Pad(Instrument):
    """Slow strings: three detuned saws under a soft top."""

    release = 0.6

    def __init__(self, attack=0.25, brightness=5.0):
        self.attack, self.brightness = attack, brightness

    def render(self, freq, n_on, vel):
        env = adsr(n_on, self.attack, 0.5, 0.85, self.release)
        n = len(env)
        amps = [(1.0 / k) * math.exp(-k / self.brightness) for k in range(1, 20)]
        x = np.zeros(n)
        for cents in (-9, 0, 8):
            f = vibrato(freq * 2 ** (cents / 1200.0), n, rate=4.3 + cents / 10.0, depth=0.05, delay=0.0)
            x += additive(f, amps)
        return x / 3.0 * env * vel


class Bell(Instrument):
    """A clear bell (two inharmonic partials over the fundamental), for sparkles."""

    release = 0.0

    def render(self, freq, n_on, vel):
        n = n_on + int(1.2 * SR)
        t = np.arange(n) / SR
        x = (np.sin(2 * math.pi * freq * t) * np.exp(-t / 0.6)
             + 0.5 * np.sin(2 * math.pi * freq * 2.76 * t) * np.exp(-t / 0.25)
             + 0.25 * np.sin(2 * math.pi * freq * 5.4 * t) * np.exp(-t / 0.1))
        return x * vel * 0.6


# ---- drums ------------------------------------------------------------------------------------


def _band_noise(n, lo, hi, seed):
    rng = np.random.default_rng(seed)
    x = rng.standard_normal(n)
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(n, 1.0 / SR)
    shape = 1.0 / np.sqrt(1 + (lo / np.maximum(f, 1.0)) ** 4) / np.sqrt(1 + (f / hi) ** 4)
    y = np.fft.irfft(spectrum * shape, n)
    return y / (np.max(np.abs(y)) + 1e-12)


def drum_kit():
    """Pre-made drum hits, by name."""
    kit = {}
    n = int(0.45 * SR)
    t = np.arange(n) / SR
    f = 46 + 120 * np.exp(-t / 0.028)
    ph = np.cumsum(f / SR)
    click = _band_noise(n, 1500, 9000, 1) * np.exp(-t / 0.004) * 0.4
    kit["kick"] = (np.sin(2 * math.pi * ph) * np.exp(-t / 0.22) + click) * 1.0

    n = int(0.35 * SR)
    t = np.arange(n) / SR
    tone = np.sin(2 * math.pi * 190 * t) * np.exp(-t / 0.05) * 0.6
    noise = _band_noise(n, 900, 9000, 2) * np.exp(-t / 0.11)
    kit["snare"] = (tone + noise) * 0.8

    n = int(0.12 * SR)
    t = np.arange(n) / SR
    kit["hat"] = _band_noise(n, 7000, 16000, 3) * np.exp(-t / 0.018) * 0.45

    n = int(0.45 * SR)
    t = np.arange(n) / SR
    kit["open"] = _band_noise(n, 6000, 16000, 4) * np.exp(-t / 0.13) * 0.4

    n = int(2.2 * SR)
    t = np.arange(n) / SR
    kit["crash"] = _band_noise(n, 3500, 16000, 5) * np.exp(-t / 0.7) * 0.55

    n = int(0.4 * SR)
    t = np.arange(n) / SR
    for name, top, bottom in (("tom_hi", 230, 160), ("tom_lo", 150, 100)):
        f = bottom + (top - bottom) * np.exp(-t / 0.08)
        ph = np.cumsum(f / SR)
        kit[name] = np.sin(2 * math.pi * ph) * np.exp(-t / 0.18) * 0.8

    n = int(0.9 * SR)
    t = np.arange(n) / SR
    f = 70 + 40 * np.exp(-t / 0.05)
    ph = np.cumsum(f / SR)
    kit["timpani"] = (np.sin(2 * math.pi * ph) * np.exp(-t / 0.45)
                      + 0.3 * _band_noise(n, 60, 400, 6) * np.exp(-t / 0.1))

    n = int(0.1 * SR)
    t = np.arange(n) / SR
    kit["rim"] = (_band_noise(n, 1800, 7000, 7) * np.exp(-t / 0.012)
                  + np.sin(2 * math.pi * 520 * t) * np.exp(-t / 0.015) * 0.5) * 0.5
    return kit


# ---- effects ----------------------------------------------------------------------------------
#
# The effects work on spectra: a track is transformed once, every effect is a multiplication,
# and the mix is transformed back once. With a loop the transforms are circular over exactly one
# pass of the piece, which is what makes echoes and reverb run on across the loop point.


def fast_len(n):
    """The smallest length >= n whose only prime factors are 2, 3 and 5 (quick to transform)."""
    best = None
    p5 = 1
    while p5 < 2 * n:
        p35 = p5
        while p35 < 2 * n:
            p = p35
            while p < n:
                p *= 2
            if best is None or p < best:
                best = p
            p35 *= 3
        p5 *= 5
    return best


def freqs(m):
    return np.fft.rfftfreq(m, 1.0 / SR)


def lowpass_shape(f, cutoff, order=2):
    return 1.0 / np.sqrt(1 + (f / cutoff) ** (2 * order))


def highpass_shape(f, cutoff, order=2):
    return 1.0 / np.sqrt(1 + (cutoff / np.maximum(f, 1e-3)) ** (2 * order))


def _taps_spectrum(taps, m):
    """Spectrum of an impulse response made of (delay in samples, amplitude) taps."""
    ir = np.zeros(m)
    for d, amp in taps:
        ir[d % m] += amp
    return np.fft.rfft(ir)


def echo_spectra(delay_samples, feedback, mix, m, taps=6):
    """A ping-pong echo as two transfer functions: what each channel keeps of itself and what
    it gets from the other channel (every repeat swaps sides)."""
    same, cross = [], []
    for k in range(taps):
        amp = mix * feedback**k
        (cross if k % 2 == 0 else same).append(((k + 1) * delay_samples, amp))
    return 1.0 + _taps_spectrum(same, m), _taps_spectrum(cross, m)


def reverb_spectra(m, size=1.0, decay=0.5):
    """A small room: five feedback combs written out as taps, their high end rolled off; odd
    combs lean left and even combs right. Returns the left and right transfer functions."""
    combs = (1117, 1277, 1423, 1559, 1693)
    left, right = [], []
    for i, d in enumerate(combs):
        d = int(d * size)
        g = decay ** (d / 1400.0)
        w = (1.0, 0.7) if i % 2 else (0.7, 1.0)
        for k in range(1, 40):
            amp = g**k
            if amp < 0.02:
                break
            left.append((k * d, amp * w[0] / len(combs)))
            right.append((k * d, amp * w[1] / len(combs)))
    shape = lowpass_shape(freqs(m), 4500)
    return _taps_spectrum(left, m) * shape, _taps_spectrum(right, m) * shape


REVERB_SECONDS = 2.0


def pan_gains(pan):
    """Constant-power gains for pan -1 (left) .. 1 (right)."""
    a = (pan + 1) * math.pi / 4
    return math.cos(a), math.sin(a)


# ---- levels -----------------------------------------------------------------------------------


def _k_weighting(f):
    """Magnitude of the loudness-measuring filter (a high shelf and a low cut) at frequencies f,
    from the usual 48 kHz biquads."""
    w = 2 * math.pi * f / 48000.0
    z1 = np.exp(-1j * w)
    z2 = z1 * z1
    h1 = (1.53512485958697 - 2.69169618940638 * z1 + 1.19839281085285 * z2) / (
        1 - 1.69065929318241 * z1 + 0.73248077421585 * z2)
    h2 = (1.0 - 2.0 * z1 + 1.0 * z2) / (1 - 1.99004745483398 * z1 + 0.99007225036621 * z2)
    return np.abs(h1 * h2)


def loudness(x):
    """Integrated loudness in LUFS (gated, 400 ms blocks with 75 % overlap)."""
    m = fast_len(x.shape[0])
    spectrum = np.fft.rfft(x, m, axis=0) * _k_weighting(freqs(m))[:, None]
    y = np.fft.irfft(spectrum, m, axis=0)[: x.shape[0]]
    block = int(0.4 * SR)
    hop = block // 4
    if y.shape[0] < block:
        y = np.concatenate([y, np.zeros((block - y.shape[0], y.shape[1]))])
    power = []
    for s in range(0, y.shape[0] - block + 1, hop):
        power.append(np.sum(np.mean(y[s : s + block] ** 2, axis=0)))
    power = np.array(power)
    lufs = -0.691 + 10 * np.log10(np.maximum(power, 1e-12))
    gated = power[lufs > -70]
    if len(gated) == 0:
        return -70.0
    rel = -0.691 + 10 * np.log10(np.mean(gated)) - 10
    gated = power[(lufs > -70) & (lufs > rel)]
    return -0.691 + 10 * np.log10(np.mean(gated))


def limit(x, ceiling, circular):
    """A look-ahead peak limiter: the gain falls smoothly before any peak above ceiling and
    rises again after it; nothing changes where the music stays below."""
    blk = 64
    n = x.shape[0]
    nb = (n + blk - 1) // blk
    padded = np.zeros((nb * blk, x.shape[1]))
    padded[:n] = x
    peaks = np.max(np.abs(padded).reshape(nb, blk, -1), axis=(1, 2))
    need = np.minimum(1.0, ceiling / np.maximum(peaks, 1e-9))
    # a block's gain also serves the half blocks next to it (the gain is interpolated)
    nxt = np.roll(need, -1) if circular else np.append(need[1:], 1.0)
    prv = np.roll(need, 1) if circular else np.insert(need[:-1], 0, 1.0)
    need = np.minimum(need, np.minimum(nxt, prv))
    reach = 8  # blocks each side: about 12 ms
    win = np.hanning(2 * reach + 1)
    win /= win.sum()
    if circular:
        ext = np.concatenate([need[-2 * reach :], need, need[: 2 * reach]])
    else:
        ext = np.concatenate([np.ones(2 * reach), need, np.ones(2 * reach)])
    # hold the lowest gain over the window, then smooth it, so the smoothing never lets a
    # peak through
    held = np.min(np.lib.stride_tricks.sliding_window_view(ext, 2 * reach + 1), axis=1)
    smooth = np.convolve(held, win, mode="valid")
    gain_blocks = smooth
    centres = np.arange(nb) * blk + blk / 2
    gain = np.interp(np.arange(n), centres, gain_blocks[:nb])
    return x * gain[:, None]
