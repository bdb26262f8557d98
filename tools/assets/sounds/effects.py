"""Synthesised sound effects. Each function takes the sound's random source and returns a float buffer.

Loop functions return exactly one period: everything in them is placed with wrap-around, so the file
can repeat without a seam. One-shots may ring past their nominal length; the caller trims near-silence.
"""

import numpy as np

import dsp
from dsp import BELL, GLOCK, WOOD, glide, harmonic_tone, midi_hz, noise, place, ping, samples

# --- buttons and pops ----------------------------------------------------------------------------


def tap_button(rng):
    """Soft round tap: a quick falling sine blob with a tiny click on top."""
    out = dsp.silence(0.16)
    body = harmonic_tone(glide(1150, 520, 0.06), ((1, 1.0), (2, 0.15))) * dsp.decay_env(samples(0.06), 0.001, 0.02)
    click = dsp.highpass(noise(rng, 0.004), 3000) * 0.25 * np.hanning(samples(0.004))
    place(out, body, 0.0)
    place(out, click, 0.0)
    return out


def tap_button_light(rng):
    """Light wooden tick, higher and drier than the round tap."""
    out = dsp.silence(0.12)
    place(out, ping(1900, 0.1, 0.018, WOOD), 0.0)
    place(out, dsp.highpass(noise(rng, 0.003), 4000) * 0.2, 0.0)
    return out


def other_button(rng):
    """Menu switch: two bright rising blips."""
    out = dsp.silence(0.22)
    for at, f in ((0.0, 880), (0.06, 1320)):
        n = samples(0.07)
        blip = harmonic_tone(np.full(n, f), ((1, 1.0), (2, 0.2), (3, 0.08))) * dsp.decay_env(n, 0.003, 0.03)
        place(out, blip, at)
    return out


def put_sound(rng):
    """Putting something down: a soft low thud."""
    out = dsp.silence(0.3)
    thud = harmonic_tone(glide(190, 85, 0.12)) * dsp.decay_env(samples(0.12), 0.002, 0.045)
    knock = dsp.lowpass(noise(rng, 0.05), 900) * dsp.decay_env(samples(0.05), 0.001, 0.012) * 0.6
    place(out, thud, 0.0)
    place(out, knock, 0.0)
    return out


def whoosh(rng, seconds, lo, hi, rising=True):
    """Air rushing past: noise through a moving band, swelling and fading."""
    x = noise(rng, seconds)
    lo_hz, hi_hz = (lo, hi) if rising else (hi, lo)
    x = dsp.sweep_filter(dsp.highpass(x, 200), lo_hz, hi_hz, kind="lowpass")
    return x * np.hanning(len(x)) ** 1.5


def tool_entry(rng):
    """A tool slides in: an upward whoosh that lands on a small bell."""
    out = dsp.silence(1.0)
    place(out, whoosh(rng, 0.3, 600, 5000) * 0.8, 0.0)
    place(out, ping(midi_hz(91), 0.7, 0.12, GLOCK) * 0.5, 0.25)
    return out


def popup(rng, opening):
    """A window pops open (rising bloop) or closes (falling bloop) with a little air around it."""
    out = dsp.silence(0.4)
    f = glide(320, 980, 0.16) if opening else glide(980, 300, 0.16)
    body = harmonic_tone(f, ((1, 1.0), (2, 0.12))) * dsp.ar_env(len(f), 0.01, 0.08)
    place(out, body, 0.0)
    place(out, whoosh(rng, 0.2, 800, 4000, rising=opening) * 0.25, 0.0)
    if opening:
        place(out, ping(1400, 0.15, 0.03) * 0.35, 0.15)
    return out


def thinking_popup(rng):
    """A thought bubble grows: three bubbles popping up, each higher than the last."""
    out = dsp.silence(0.55)
    for i, (f0, f1) in enumerate(((380, 760), (520, 1000), (680, 1300))):
        f = glide(f0, f1, 0.075)
        bub = harmonic_tone(f, ((1, 1.0), (2, 0.1))) * dsp.ar_env(len(f), 0.005, 0.04)
        place(out, bub * (0.8 + 0.1 * i), 0.03 + 0.12 * i)
    return out


# --- sparkles and celebrations -------------------------------------------------------------------

PENTATONIC = [0, 2, 4, 7, 9]


def _pentatonic(low, high):
    return [n for n in range(low, high + 1) if (n % 12) in PENTATONIC]


def shimmer(rng, seconds, level=0.12, rate=180.0):
    """Fine glitter: a sparse dust of tiny very high pings, thinning out towards the end."""
    out = dsp.silence(seconds)
    count = int(rate * seconds)
    times = np.sort(rng.uniform(0, seconds, count))
    for t in times:
        fade = 1 - t / seconds
        grain = ping(rng.uniform(7000, 12000), 0.03, 0.004) * rng.uniform(0.3, 1.0) * fade
        place(out, grain, t)
    return out * level * 2


def sparkle(rng, style):
    """Glittering bell pings on a pentatonic scale; the style sets their order."""
    out = dsp.silence(1.3)
    notes = _pentatonic(84, 103)
    count = 11
    if style == "up":
        chosen = notes[:: max(1, len(notes) // count)][:count]
    elif style == "down":
        chosen = list(reversed(notes))[:: max(1, len(notes) // count)][:count]
    elif style == "scatter":
        chosen = list(rng.choice(notes, count))
    else:  # a twinkling trill between two high notes
        chosen = [notes[-4] if i % 2 == 0 else notes[-2] for i in range(count)]
    for i, note in enumerate(chosen):
        at = 0.05 * i + rng.uniform(0, 0.012)
        place(out, ping(midi_hz(note), 0.6, 0.16, BELL) * rng.uniform(0.35, 0.55), at)
    place(out, shimmer(rng, 0.8), 0.0)
    return out


def dress_up_sparkle(rng):
    """Magic wand: a fast glissando of bells up two octaves, then a shimmering chord."""
    out = dsp.silence(1.7)
    notes = _pentatonic(79, 103)
    for i, note in enumerate(notes):
        place(out, ping(midi_hz(note), 0.5, 0.12, BELL) * 0.35, 0.035 * i)
    t0 = 0.035 * len(notes)
    n = samples(1.0)
    trem = 1 + 0.3 * np.sin(2 * np.pi * 9 * np.arange(n) / dsp.RATE)
    for note in (96, 100, 103):
        place(out, ping(midi_hz(note), 1.0, 0.35, GLOCK) * trem * 0.3, t0)
    place(out, shimmer(rng, 1.4, 0.16), 0.05)
    return out


def particle_small(rng):
    """A small burst: a soft pop and a handful of twinkles."""
    out = dsp.silence(0.95)
    pop = harmonic_tone(glide(220, 700, 0.05)) * dsp.decay_env(samples(0.05), 0.002, 0.02)
    place(out, pop, 0.0)
    notes = _pentatonic(88, 100)
    for i in range(6):
        place(out, ping(midi_hz(int(rng.choice(notes))), 0.5, 0.12, BELL) * 0.4, 0.04 + 0.06 * i)
    place(out, shimmer(rng, 0.6, 0.1), 0.02)
    return out


def particle_big(rng):
    """The big celebration: a bright arpeggio to a ringing major chord under a shower of sparkles."""
    out = dsp.silence(2.4)
    for i, note in enumerate((72, 76, 79, 84)):
        place(out, ping(midi_hz(note), 0.6, 0.2, GLOCK) * 0.55, 0.08 * i)
    n = samples(1.9)
    trem = 1 + 0.15 * np.sin(2 * np.pi * 6 * np.arange(n) / dsp.RATE)
    for note in (72, 76, 79, 84, 88):
        place(out, ping(midi_hz(note), 1.9, 0.5, GLOCK) * trem * 0.32, 0.34)
    notes = _pentatonic(91, 105)
    for i in range(22):
        place(out, ping(midi_hz(int(rng.choice(notes))), 0.4, 0.1, BELL) * rng.uniform(0.15, 0.3), 0.3 + 0.06 * i)
    place(out, whoosh(rng, 0.45, 500, 6000) * 0.3, 0.0)
    place(out, shimmer(rng, 1.8, 0.14), 0.3)
    return out


# --- the mother's moods ---------------------------------------------------------------------------


def face_happy(rng):
    """Happy face: a little slide-whistle whoop up and a bright ding."""
    out = dsp.silence(0.85)
    f = glide(620, 1240, 0.16)
    f = f * (1 + 0.01 * np.sin(2 * np.pi * 12 * np.arange(len(f)) / dsp.RATE))
    place(out, harmonic_tone(f, ((1, 1.0), (2, 0.08))) * dsp.ar_env(len(f), 0.02, 0.05) * 0.7, 0.0)
    place(out, ping(midi_hz(88), 0.6, 0.18, GLOCK) * 0.6, 0.16)
    place(out, ping(midi_hz(95), 0.5, 0.14, BELL) * 0.25, 0.2)
    return out


def face_sad(rng):
    """Sad face: a soft, muted 'aww' sliding down two steps."""
    out = dsp.silence(1.15)
    parts = ((0.0, glide(midi_hz(70), midi_hz(69), 0.32)), (0.34, glide(midi_hz(69), midi_hz(64), 0.7)))
    for at, f in parts:
        n = len(f)
        f = f * (1 + 0.006 * np.sin(2 * np.pi * 5 * np.arange(n) / dsp.RATE))
        tone = harmonic_tone(f, [(k, 1.0 / k) for k in range(1, 9)])
        # A closing mute: the brightness falls as each note goes on.
        tone = dsp.sweep_filter(tone, 2200, 700, kind="lowpass", steps=16)
        place(out, tone * dsp.ar_env(n, 0.04, 0.18) * 0.6, at)
    return out


# --- scene sounds -------------------------------------------------------------------------------


def curtain(rng):
    """Curtains drawn open: a quick cloth swish and rings sliding on the rod, all in the first 0.2 s."""
    out = dsp.silence(0.5)
    n = samples(0.35)
    x = dsp.sweep_filter(dsp.highpass(noise(rng, 0.35), 500), 1500, 7000, kind="lowpass")
    place(out, x * dsp.decay_env(n, 0.02, 0.09), 0.0)
    for i in range(5):
        place(out, ping(rng.uniform(3200, 5200), 0.08, 0.012, ((1, 1.0), (2.3, 0.4))) * 0.25, 0.015 + 0.035 * i)
    return out


def scissor_cut(rng):
    """One crisp snip: a short shear of metal on metal and a bright clack as the blades meet."""
    out = dsp.silence(0.5)
    shear = dsp.bandpass(noise(rng, 0.05), 2500, 9000) * np.linspace(0, 1, samples(0.05)) ** 2 * 0.35
    place(out, shear, 0.0)
    clack = ping(3100, 0.25, 0.03, ((1, 1.0), (1.52, 0.6), (2.23, 0.45), (2.71, 0.3)))
    place(out, clack * 0.8, 0.05)
    place(out, dsp.highpass(noise(rng, 0.004), 3000) * 0.6, 0.05)
    return out


def towel_rub(rng):
    """Rubbing with a soft cloth: three quick strokes of fabric noise."""
    out = dsp.silence(0.9)
    for i, at in enumerate((0.0, 0.28, 0.56)):
        n = samples(0.26)
        x = dsp.bandpass(noise(rng, 0.26), 700 + 150 * i, 5000)
        grain = 0.6 + 0.4 * dsp.lowpass(np.abs(noise(rng, 0.26)), 60) * 3
        place(out, x * grain * np.sin(np.linspace(0, np.pi, n)) ** 2 * (0.9 - 0.1 * i), at)
    return out


def cloth_put(rng):
    """A soft towel laid over the baby: a muffled flump and a short rustle."""
    out = dsp.silence(0.7)
    flump = dsp.lowpass(noise(rng, 0.4), 1100) * dsp.decay_env(samples(0.4), 0.025, 0.1)
    place(out, flump, 0.0)
    rustle = dsp.bandpass(noise(rng, 0.3), 2000, 6500) * dsp.lowpass(np.abs(noise(rng, 0.3)), 30) * 3
    place(out, rustle * np.hanning(samples(0.3)) * 0.35, 0.05)
    place(out, harmonic_tone(glide(130, 80, 0.1)) * dsp.decay_env(samples(0.1), 0.01, 0.04) * 0.5, 0.01)
    return out


def injection_suck(rng):
    """A syringe drawing up: a rubbery squeak that rises while air hisses in (0.8 s)."""
    out = dsp.silence(0.9)
    n = samples(0.78)
    f = glide(620, 1050, 0.78) * (1 + 0.015 * dsp.lowpass(noise(rng, 0.78), 25) * 8)
    # Stick-slip: the squeak chatters about 45 times a second.
    chatter = 0.55 + 0.45 * np.sign(np.sin(2 * np.pi * 45 * np.arange(n) / dsp.RATE))
    chatter = dsp.lowpass(chatter, 300)
    squeak = harmonic_tone(f, ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15))) * chatter
    squeak = dsp.bandpass(squeak, 500, 4000) * dsp.ar_env(n, 0.05, 0.12)
    place(out, squeak * 0.6, 0.0)
    hiss = dsp.bandpass(noise(rng, 0.78), 2500, 9000) * np.linspace(0.2, 1, n) * dsp.ar_env(n, 0.05, 0.1)
    place(out, hiss * 0.08, 0.0)
    return out


def _beep(freq, seconds, square=True):
    n = samples(seconds)
    partials = ((1, 1.0), (3, 0.3), (5, 0.12)) if square else ((1, 1.0), (2, 0.1))
    return harmonic_tone(np.full(n, float(freq)), partials) * dsp.ar_env(n, 0.004, 0.012)


def blood_machine_beep(rng):
    """Loop, 1 s: the blood analyser at work, quick computer chirps and a soft hum."""
    out = dsp.silence(1.0)
    pattern = ((0.0, 1319), (0.09, 1760), (0.18, 1568), (0.45, 1319), (0.54, 1976), (0.63, 2349))
    for at, f in pattern:
        place(out, _beep(f, 0.06) * 0.6, at, wrap=True)
    hum = harmonic_tone(np.full(len(out), 120.0), ((1, 1.0), (2, 0.5), (3, 0.25))) * 0.04
    return out + hum


def weight_machine_beep(rng):
    """Loop, 1 s: the scale counts up in fast blips and answers with one longer beep."""
    out = dsp.silence(1.0)
    for i in range(6):
        place(out, _beep(2093, 0.03, square=False) * 0.5, 0.07 * i, wrap=True)
    place(out, _beep(1568, 0.2, square=False) * 0.7, 0.6, wrap=True)
    return out


def heart_beat(rng):
    """Loop, 1 s: two heartbeats (120 a minute) through a stethoscope, lub-dub, warm and round.

    A real heartbeat lives below 150 Hz; a little saturation and a knock around 200-500 Hz let a
    phone's small speaker carry it too.
    """
    out = dsp.silence(1.0)
    for beat in (0.0, 0.5):
        for offset, f0, f1, gain, decay in ((0.0, 110, 60, 1.0, 0.05), (0.15, 130, 75, 0.7, 0.035)):
            n = samples(0.2)
            thump = harmonic_tone(glide(f0, f1, 0.2)) * dsp.decay_env(n, 0.008, decay)
            thump = np.tanh(3.0 * thump) / np.tanh(3.0)
            knock = dsp.bandpass(noise(rng, 0.2), 180, 520) * dsp.decay_env(n, 0.004, decay * 0.5) * 0.9
            place(out, (thump + knock) * gain, beat + offset, wrap=True)
    return dsp.loop_lowpass(out, 1200)


def timer_tick(rng):
    """Loop, 1 s: a wall clock, tick and tock."""
    out = dsp.silence(1.0)
    place(out, ping(2600, 0.08, 0.016, WOOD, attack=0.001) * 0.8, 0.0, wrap=True)
    place(out, ping(1950, 0.08, 0.018, WOOD, attack=0.001) * 0.7, 0.5, wrap=True)
    for at in (0.0, 0.5):
        place(out, dsp.bandpass(noise(rng, 0.004), 3000, 7000) * np.hanning(samples(0.004)) * 0.3, at, wrap=True)
    return out


def footsteps(rng):
    """Loop, 2 s: four calm steps of soft shoes on a hospital floor, with the room around them."""
    out = dsp.silence(2.0)
    for i in range(4):
        at = 0.5 * i + rng.uniform(-0.01, 0.01)
        heel = dsp.bandpass(noise(rng, 0.03), 300, 3200) * dsp.decay_env(samples(0.03), 0.001, 0.008)
        thump = harmonic_tone(glide(120 - 8 * (i % 2), 70, 0.06)) * dsp.decay_env(samples(0.06), 0.002, 0.02)
        sole = dsp.bandpass(noise(rng, 0.08), 600, 2500) * np.hanning(samples(0.08)) * 0.25
        place(out, heel * (0.9 if i % 2 else 1.0), at, wrap=True)
        place(out, thump * 0.8, at, wrap=True)
        place(out, sole, at + 0.03, wrap=True)
    return dsp.reverb(out, dsp.room_ir(rng, 0.5, 0.5), wet=0.35, loop=True)


def siren(rng):
    """Loop, 2 s: the ambulance's two-tone siren (hi-lo) over a soft engine rumble."""
    length = samples(2.0)
    hi, lo = 960.0, 770.0
    freq = np.empty(length)
    half = length // 4
    for k in range(4):
        freq[k * half : (k + 1) * half] = hi if k % 2 == 0 else lo
    # Soft 25 ms glides between the tones; a circular smoothing keeps the loop seamless.
    kernel = np.hanning(samples(0.025))
    kernel /= kernel.sum()
    freq = np.real(np.fft.ifft(np.fft.fft(freq) * np.fft.fft(kernel, length)))
    # Whole cycles per period, so the phase meets itself at the loop point.
    cycles = np.sum(freq) / dsp.RATE
    freq *= round(cycles) / cycles
    tone = harmonic_tone(freq, ((1, 1.0), (2, 0.35), (3, 0.25), (4, 0.1), (5, 0.06)))
    rumble = dsp.periodic_noise(rng, 2.0, 30, 160) * 0.25
    tyres = dsp.periodic_noise(rng, 2.0, 300, 1500) * 0.04
    return tone * 0.6 + rumble + tyres


# --- the baby -----------------------------------------------------------------------------------

BABY_A = ((1050, 300, 1.0), (2300, 400, 0.5), (3700, 500, 0.25))
BABY_EH = ((800, 250, 1.0), (2500, 400, 0.6), (3600, 500, 0.25))


def _cry_phrase(rng, seconds, f_start, f_peak, f_end, vowel):
    """One 'waah': a rising-falling pitch with a little wobble, through a baby-sized vowel."""
    n = samples(seconds)
    half = n // 3
    f = np.concatenate([np.linspace(f_start, f_peak, half), np.linspace(f_peak, f_end, n - half)])
    wobble = 1 + 0.012 * np.sin(2 * np.pi * 7 * np.arange(n) / dsp.RATE) + 0.01 * dsp.lowpass(rng.standard_normal(n), 30) * 10
    src = dsp.pulse_source(f * wobble, brightness=0.9)
    air = dsp.highpass(rng.standard_normal(n), 1000) * 0.06
    voiced = dsp.formants(src + air, vowel)
    return dsp.lowpass(voiced, 6000) * dsp.ar_env(n, 0.07, 0.16)


def breath(rng, seconds, lo, hi, level):
    n = samples(seconds)
    return dsp.bandpass(rng.standard_normal(n), lo, hi) * np.sin(np.linspace(0, np.pi, n)) ** 2 * level


def baby_cry(rng):
    """Loop, 4.2 s: a new-born crying, 'waah ... waa ... eh-eh', with little gasps between."""
    out = dsp.silence(4.2)
    place(out, _cry_phrase(rng, 1.05, 430, 530, 420, BABY_A), 0.0, wrap=True)
    place(out, breath(rng, 0.25, 1200, 4500, 0.035), 1.15, wrap=True)
    place(out, _cry_phrase(rng, 0.8, 450, 545, 400, BABY_A) * 0.9, 1.5, wrap=True)
    place(out, _cry_phrase(rng, 0.25, 490, 500, 460, BABY_EH) * 0.7, 2.45, wrap=True)
    place(out, _cry_phrase(rng, 0.28, 480, 495, 440, BABY_EH) * 0.75, 2.8, wrap=True)
    place(out, breath(rng, 0.3, 1200, 4500, 0.035), 3.3, wrap=True)
    return dsp.reverb(out, dsp.room_ir(rng, 0.5, 0.4), wet=0.2, loop=True)


def baby_sleep(rng):
    """Loop, 7 s: a sleeping baby breathing slowly in and out, two breaths."""
    out = dsp.silence(7.0)
    for k, at in enumerate((0.0, 3.5)):
        place(out, breath(rng, 1.2, 500, 2600, 0.5 + 0.05 * k), at + 0.1, wrap=True)
        place(out, breath(rng, 1.6, 250, 1400, 0.7), at + 1.5, wrap=True)
    return dsp.loop_lowpass(out, 3500)


# --- the mother on the phone --------------------------------------------------------------------

DTMF_ROWS = (697, 770, 852, 941)
DTMF_COLS = (1209, 1336, 1477)


def dial_tones(digits):
    """Touch-tone beeps for the digits, 70 ms each with 50 ms between."""
    out = dsp.silence(0.12 * len(digits) + 0.05)
    keys = "123456789*0#"
    for i, d in enumerate(digits):
        k = keys.index(d)
        n = samples(0.07)
        t = np.arange(n) / dsp.RATE
        tone = np.sin(2 * np.pi * DTMF_ROWS[k // 3] * t) + np.sin(2 * np.pi * DTMF_COLS[k % 3] * t)
        place(out, tone * 0.25 * dsp.ar_env(n, 0.004, 0.006), 0.12 * i)
    return out


def ring_back(seconds):
    """The ringing heard in the earpiece, small and far away."""
    n = samples(seconds)
    t = np.arange(n) / dsp.RATE
    tone = (np.sin(2 * np.pi * 440 * t) + np.sin(2 * np.pi * 480 * t)) * 0.5
    return dsp.bandpass(tone, 300, 3400) * dsp.ar_env(n, 0.02, 0.05) * 0.18
