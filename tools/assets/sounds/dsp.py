"""Small signal toolkit for the sound generators: mono float64 buffers at RATE samples per second.

Loops are built periodic from the start: events are written with wrap-around (`place(..., wrap=True)`)
and reverb is a circular convolution, so the last sample of a loop flows into its first.
"""

import wave
import zlib

import numpy as np
from scipy import signal

RATE = 44100


def samples(seconds):
    return int(round(seconds * RATE))


def rng_for(name):
    """A random source fixed by the sound's name, so every rebuild draws the same numbers."""
    return np.random.default_rng(zlib.crc32(name.encode("utf-8")))


def silence(seconds):
    return np.zeros(samples(seconds))


def place(buf, sig, at_seconds, gain=1.0, wrap=False):
    """Adds `sig` into `buf` starting at `at_seconds`; with `wrap` the overhang continues at the start."""
    start = samples(at_seconds)
    if wrap:
        idx = (start + np.arange(len(sig))) % len(buf)
        np.add.at(buf, idx, sig * gain)
        return buf
    end = min(len(buf), start + len(sig))
    if end > start:
        buf[start:end] += sig[: end - start] * gain
    return buf


def fold(sig, length):
    """Wraps everything past `length` samples back onto the start: a linear render becomes a loop."""
    out = sig[:length].copy()
    rest = sig[length:]
    while len(rest):
        n = min(length, len(rest))
        out[:n] += rest[:n]
        rest = rest[n:]
    return out


# --- envelopes ---------------------------------------------------------------------------------


def decay_env(n, attack, decay):
    """Linear attack of `attack` s, then exponential decay with time constant `decay` s."""
    t = np.arange(n) / RATE
    a = max(samples(attack), 1)
    env = np.exp(-np.maximum(t - attack, 0) / decay)
    env[:a] *= np.linspace(0, 1, a, endpoint=False)
    return env


def ar_env(n, attack, release):
    """Flat envelope with raised-cosine attack and release ramps (seconds)."""
    env = np.ones(n)
    a = min(samples(attack), n // 2)
    r = min(samples(release), n - a)
    if a:
        env[:a] = 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, a))
    if r:
        env[n - r :] = 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, r))
    return env


# --- oscillators -------------------------------------------------------------------------------


def phase_of(freq):
    """Phase in cycles of a per-sample frequency contour (Hz)."""
    return np.cumsum(freq) / RATE


def harmonic_tone(freq, partials=((1, 1.0),)):
    """Sum of harmonics following a frequency contour; partials above 0.45 * RATE are left out per sample."""
    freq = np.asarray(freq, dtype=float)
    ph = 2 * np.pi * phase_of(freq)
    out = np.zeros(len(freq))
    for k, amp in partials:
        keep = (k * freq) < 0.45 * RATE
        out += amp * np.sin(k * ph) * keep
    return out


def glide(f0, f1, seconds, curve="exp"):
    n = samples(seconds)
    if curve == "exp":
        return f0 * (f1 / f0) ** np.linspace(0, 1, n)
    return np.linspace(f0, f1, n)


def pulse_source(freq, brightness=1.0):
    """Band-limited glottal-like source: harmonics falling off as 1/k**(1.2/brightness)."""
    freq = np.asarray(freq, dtype=float)
    top = int(0.45 * RATE / max(freq.min(), 40))
    partials = [(k, 1.0 / k ** (1.2 / brightness)) for k in range(1, min(top, 60) + 1)]
    return harmonic_tone(freq, partials)


def ping(freq, seconds, decay, ratios=((1, 1.0),), attack=0.002):
    """A struck tone: partials at freq * ratio, higher ones dying faster."""
    n = samples(seconds)
    t = np.arange(n) / RATE
    out = np.zeros(n)
    for ratio, amp in ratios:
        f = freq * ratio
        if f >= 0.45 * RATE:
            continue
        out += amp * np.sin(2 * np.pi * f * t) * np.exp(-t / (decay / ratio**0.5))
    a = max(samples(attack), 1)
    out[:a] *= np.linspace(0, 1, a)
    # Whatever still rings at the end of the buffer dies away instead of stopping dead.
    r = min(samples(0.04), n // 4)
    if r:
        out[n - r :] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, r))
    return out


BELL = ((1, 1.0), (2.76, 0.45), (5.40, 0.22), (8.93, 0.1))
GLOCK = ((1, 1.0), (2.0, 0.25), (3.0, 0.12), (4.2, 0.06))
WOOD = ((1, 1.0), (2.3, 0.5), (4.1, 0.2))


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# --- noise and filters -------------------------------------------------------------------------


def noise(rng, seconds):
    return rng.standard_normal(samples(seconds))


def bandpass(x, lo, hi, order=2):
    sos = signal.butter(order, [lo, min(hi, 0.45 * RATE)], btype="bandpass", fs=RATE, output="sos")
    return signal.sosfilt(sos, x)


def lowpass(x, cutoff, order=2):
    sos = signal.butter(order, min(cutoff, 0.45 * RATE), btype="lowpass", fs=RATE, output="sos")
    return signal.sosfilt(sos, x)


def highpass(x, cutoff, order=2):
    sos = signal.butter(order, cutoff, btype="highpass", fs=RATE, output="sos")
    return signal.sosfilt(sos, x)


def loop_lowpass(x, cutoff):
    """Low-pass for a loop: run over two periods, keep the second, so the filter wraps around too."""
    return lowpass(np.concatenate([x, x]), cutoff)[len(x) :]


def sweep_filter(x, lo_hz, hi_hz, kind="lowpass", steps=12):
    """A filter whose cut-off moves geometrically from lo_hz to hi_hz over the buffer: a bank of fixed
    filters run over the whole buffer, cross-faded along the path (no state resets, so no clicks)."""
    cutoffs = lo_hz * (hi_hz / lo_hz) ** np.linspace(0, 1, steps)
    bank = []
    for fc in cutoffs:
        sos = signal.butter(2, min(fc, 0.45 * RATE), btype=kind, fs=RATE, output="sos")
        bank.append(signal.sosfilt(sos, x))
    pos = np.linspace(0, steps - 1, len(x))
    low = np.minimum(pos.astype(int), steps - 2)
    frac = pos - low
    bank = np.array(bank)
    cols = np.arange(len(x))
    return bank[low, cols] * (1 - frac) + bank[low + 1, cols] * frac


def formants(x, bank):
    """Parallel resonators: bank of (centre Hz, bandwidth Hz, gain)."""
    out = np.zeros_like(x)
    for centre, width, gain in bank:
        out += gain * bandpass(x, max(centre - width / 2, 20), centre + width / 2)
    return out


def periodic_noise(rng, seconds, lo, hi):
    """Band-limited noise that repeats seamlessly after `seconds` (random phases on an FFT grid)."""
    n = samples(seconds)
    freqs = np.fft.rfftfreq(n, 1 / RATE)
    spec = np.exp(2j * np.pi * rng.random(len(freqs))) * ((freqs >= lo) & (freqs <= hi))
    out = np.fft.irfft(spec, n)
    return out / (np.abs(out).max() + 1e-12)


# --- space -------------------------------------------------------------------------------------


def room_ir(rng, seconds=0.6, rt60=0.45, predelay=0.012, damping=5000.0):
    """A small, soft room: sparse early echoes, then a damped exponential noise tail."""
    n = samples(seconds)
    t = np.arange(n) / RATE
    tail = rng.standard_normal(n) * np.exp(-6.9 * t / rt60)
    tail = lowpass(tail, damping)
    tail[: samples(predelay)] = 0
    for delay, amp in ((0.007, 0.5), (0.013, 0.35), (0.021, 0.25), (0.029, 0.18)):
        tail[samples(delay)] += amp * 4
    ir = tail / np.sqrt(np.sum(tail**2))
    ir[0] = 0.0
    return ir


def reverb(x, ir, wet=0.2, loop=False):
    """Dry plus `wet` of the convolution; a loop gets a circular convolution, a one-shot grows a tail."""
    wet_sig = signal.fftconvolve(x, ir)
    if loop:
        return x + wet * fold(wet_sig, len(x))
    out = np.concatenate([x, np.zeros(len(ir) - 1)])
    return out + wet * wet_sig


def trim_tail(x, threshold_db=-70.0, keep=0.02):
    """Cuts trailing near-silence, keeping `keep` s after the last sample above the threshold."""
    level = np.abs(x) / (np.abs(x).max() + 1e-12)
    above = np.nonzero(level > 10 ** (threshold_db / 20))[0]
    if not len(above):
        return x
    end = min(len(x), above[-1] + samples(keep))
    out = x[:end].copy()
    fade = min(samples(0.01), len(out))
    out[len(out) - fade :] *= np.linspace(1, 0, fade)
    return out


# --- level -------------------------------------------------------------------------------------


def _k_weighting():
    """The two K-weighting biquads of ITU-R BS.1770, designed for RATE."""

    def shelf(gain_db, q, fc):
        a = 10 ** (gain_db / 40)
        w0 = 2 * np.pi * fc / RATE
        alpha = np.sin(w0) / (2 * q)
        cw = np.cos(w0)
        b = [a * ((a + 1) + (a - 1) * cw + 2 * np.sqrt(a) * alpha), -2 * a * ((a - 1) + (a + 1) * cw), a * ((a + 1) + (a - 1) * cw - 2 * np.sqrt(a) * alpha)]
        den = [(a + 1) - (a - 1) * cw + 2 * np.sqrt(a) * alpha, 2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - 2 * np.sqrt(a) * alpha]
        return np.array(b) / den[0], np.array(den) / den[0]

    def high(q, fc):
        w0 = 2 * np.pi * fc / RATE
        alpha = np.sin(w0) / (2 * q)
        cw = np.cos(w0)
        b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        den = [1 + alpha, -2 * cw, 1 - alpha]
        return np.array(b) / den[0], np.array(den) / den[0]

    return [shelf(3.999843853973347, 0.7071752369554196, 1681.974450955533), high(0.5003270373238773, 38.13547087602444)]


_K = _k_weighting()


def loudness(x):
    """Gated integrated loudness in LUFS (BS.1770); a sound shorter than one block is one block."""
    y = x
    for b, a in _K:
        y = signal.lfilter(b, a, y)
    block = min(samples(0.4), len(y))
    step = max(block // 4, 1)
    powers = np.array([np.mean(y[i : i + block] ** 2) for i in range(0, len(y) - block + 1, step)])
    powers = powers[-0.691 + 10 * np.log10(powers + 1e-20) > -70]
    if not len(powers):
        return -70.0
    gate = -0.691 + 10 * np.log10(np.mean(powers)) - 10
    kept = powers[-0.691 + 10 * np.log10(powers) > gate]
    return float(-0.691 + 10 * np.log10(np.mean(kept)))


def true_peak_db(x):
    up = signal.resample_poly(x, 4, 1)
    return float(20 * np.log10(np.abs(up).max() + 1e-12))


MAX_LIMITING_DB = 6.0


def limit(x, ceiling_db, loop=False, window=0.004):
    """Peak limiter: a gain curve that dips smoothly around every peak above the ceiling."""
    from scipy.ndimage import maximum_filter1d, minimum_filter1d

    mode = "wrap" if loop else "nearest"
    w = max(samples(window), 1)
    env = maximum_filter1d(np.abs(x), size=2 * w + 1, mode=mode)
    gain = np.minimum(1.0, 10 ** (ceiling_db / 20) / np.maximum(env, 1e-12))
    gain = minimum_filter1d(gain, size=2 * w + 1, mode=mode)
    kernel = np.hanning(2 * w + 3)[1:-1]
    kernel /= kernel.sum()
    padded = np.pad(gain, w, mode="wrap" if loop else "edge")
    return x * np.convolve(padded, kernel, mode="valid")


def normalise(x, target_lufs, ceiling_db=-1.5, loop=False):
    """Gain to the target loudness; peaks that would pass the ceiling (4x oversampled) are limited by up
    to MAX_LIMITING_DB, and beyond that the whole sound stays quieter than its target."""
    y = x * 10 ** ((target_lufs - loudness(x)) / 20)
    over = true_peak_db(y) - ceiling_db
    if over <= 0:
        return y
    if over > MAX_LIMITING_DB:
        y = y * 10 ** (-(over - MAX_LIMITING_DB) / 20)
    y = limit(y, ceiling_db - 0.3, loop=loop)
    return y * 10 ** (min(target_lufs - loudness(y), ceiling_db - true_peak_db(y)) / 20)


# --- files -------------------------------------------------------------------------------------


def write_wav(path, x, rate=RATE):
    """16-bit mono WAV, plain rounding (no dither), so the same buffer always gives the same bytes."""
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    """Mono float buffer of a 16-bit WAV (channels are averaged); returns (buffer, rate)."""
    with wave.open(str(path), "rb") as w:
        rate = w.getframerate()
        ch = w.getnchannels()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float) / 32768
    if ch > 1:
        data = data.reshape(-1, ch).mean(axis=1)
    return data, rate

