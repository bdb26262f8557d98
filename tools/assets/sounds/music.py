"""The title music: a gentle 16-bar tune in F major, written here as notes, played by General MIDI
instruments through fluidsynth, and folded into a seamless loop (the last notes ring into the first).
"""

import subprocess
import tempfile
from pathlib import Path

import numpy as np
from scipy.io import wavfile

import dsp

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TEMPO_BPM = 96
BEATS_PER_BAR = 4
TICKS = 480  # per beat
TAIL_SECONDS = 4.0

NOTE = {"G4": 67, "A4": 69, "Bb4": 70, "C5": 72, "D5": 74, "E5": 76, "F5": 77, "G5": 79, "A5": 81, "Bb5": 82}

# One bar per line: (note or None for a rest, beats).
MELODY = [
    [("A4", 1), ("C5", 1), ("F5", 1.5), ("E5", 0.5)],
    [("D5", 2), ("A4", 2)],
    [("Bb4", 1), ("D5", 1), ("F5", 1), ("D5", 1)],
    [("C5", 2), ("G4", 1), ("A4", 0.5), ("Bb4", 0.5)],
    [("A4", 1), ("C5", 1), ("F5", 1), ("A5", 1)],
    [("G5", 1.5), ("F5", 0.5), ("E5", 2)],
    [("D5", 1), ("F5", 1), ("E5", 1), ("G5", 1)],
    [("F5", 3), (None, 1)],
    [("D5", 1), ("F5", 1), ("Bb5", 1.5), ("A5", 0.5)],
    [("A5", 1), ("G5", 0.5), ("F5", 0.5), ("C5", 2)],
    [("Bb4", 1), ("D5", 1), ("G5", 1), ("F5", 1)],
    [("E5", 1.5), ("D5", 0.5), ("C5", 2)],
    [("A4", 1), ("C5", 1), ("F5", 1), ("E5", 1)],
    [("F5", 1), ("D5", 1), ("A4", 2)],
    [("Bb4", 1), ("D5", 1), ("C5", 1), ("E5", 1)],
    [("F5", 2), ("E5", 1), ("C5", 1)],
]

# Chords per bar; two names share the bar half and half. Roots as MIDI notes near the middle.
CHORDS = [
    ["F"], ["Dm"], ["Bb"], ["C"], ["F"], ["Am"], ["Bb", "C"], ["F"],
    ["Bb"], ["F"], ["Gm"], ["C"], ["F"], ["Dm"], ["Gm", "C"], ["F"],
]
CHORD_ROOT = {"F": 53, "Dm": 50, "Bb": 58, "C": 48, "Am": 57, "Gm": 55}
MINOR = {"Dm", "Am", "Gm"}

# Channel: (GM program, volume 0..127).
MELODY_CH, HARP_CH, BASS_CH, PAD_CH, FLUTE_CH = 0, 1, 2, 3, 4
PROGRAMS = {MELODY_CH: (10, 110), HARP_CH: (46, 80), BASS_CH: (45, 90), PAD_CH: (49, 52), FLUTE_CH: (73, 55)}


def _triad(name):
    third = 3 if name in MINOR else 4
    return [0, third, 7]


def _events():
    """(tick, channel, note, velocity, length ticks) for one pass of the tune."""
    out = []
    bar_ticks = BEATS_PER_BAR * TICKS
    for bar, notes in enumerate(MELODY):
        t = bar * bar_ticks
        for name, beats in notes:
            length = int(beats * TICKS)
            if name:
                accent = 8 if (t % bar_ticks) == 0 else 0
                out.append((t, MELODY_CH, NOTE[name], 88 + accent, int(length * 0.95)))
                if bar >= 8:  # the second half: a soft flute an octave below joins the music box
                    out.append((t, FLUTE_CH, NOTE[name] - 12, 58, int(length * 0.9)))
            t += length
    for bar, chords in enumerate(CHORDS):
        span = bar_ticks // len(chords)
        for i, name in enumerate(chords):
            start = bar * bar_ticks + i * span
            root = CHORD_ROOT[name]
            third = _triad(name)[1]
            pattern = [0, 7, 12, 12 + third, 19, 12 + third, 12, 7][: 8 // len(chords)]
            for k, step in enumerate(pattern):
                out.append((start + k * TICKS // 2, HARP_CH, root + step, 62 if k else 70, TICKS))
            bass = root - 12 if root - 12 >= 36 else root
            bass = bass - 12 if bass > 47 else bass
            for k in range(0, span, 2 * TICKS):
                out.append((start + k, BASS_CH, bass, 72, int(TICKS * 0.9)))
            for step in _triad(name):
                out.append((start, PAD_CH, 60 + (root + step - 60) % 12, 40, span))
    return out


def _varlen(value):
    data = [value & 0x7F]
    value >>= 7
    while value:
        data.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(data))


def midi_bytes():
    """A format-0 MIDI file of one pass, with a silent marker at the end of the reverb tail."""
    messages = []
    for ch, (program, volume) in PROGRAMS.items():
        messages.append((0, 0, bytes([0xC0 | ch, program])))
        messages.append((0, 0, bytes([0xB0 | ch, 7, volume])))
        messages.append((0, 0, bytes([0xB0 | ch, 91, 50])))  # reverb send
    for tick, ch, note, vel, length in _events():
        messages.append((tick, 2, bytes([0x90 | ch, note, vel])))
        messages.append((tick + length, 1, bytes([0x80 | ch, note, 0])))
    end = len(MELODY) * BEATS_PER_BAR * TICKS + int(TAIL_SECONDS * TEMPO_BPM / 60 * TICKS)
    messages.append((end, 3, bytes([0xB0, 7, PROGRAMS[0][1]])))  # keeps the render going through the tail
    messages.sort(key=lambda m: (m[0], m[1]))
    track = bytearray()
    track += b"\x00\xff\x51\x03" + (60_000_000 // TEMPO_BPM).to_bytes(3, "big")
    now = 0
    for tick, _, msg in messages:
        track += _varlen(tick - now) + msg
        now = tick
    track += b"\x00\xff\x2f\x00"
    header = b"MThd" + (6).to_bytes(4, "big") + (0).to_bytes(2, "big") + (1).to_bytes(2, "big") + TICKS.to_bytes(2, "big")
    return header + b"MTrk" + len(track).to_bytes(4, "big") + bytes(track)


def loop_seconds():
    return len(MELODY) * BEATS_PER_BAR * 60.0 / TEMPO_BPM


def title_music(rng):
    """Loop of exactly 16 bars: render one pass and its tail, then fold the tail onto the start."""
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        mid = tmp / "title.mid"
        wav = tmp / "title.wav"
        mid.write_bytes(midi_bytes())
        cmd = ["fluidsynth", "-n", "-i", "-q", "-C", "0", "-g", "0.5", "-r", str(dsp.RATE), "-O", "float", "-T", "wav"]
        cmd += ["-o", "synth.reverb.room-size=0.55", "-o", "synth.reverb.level=0.6", "-F", str(wav), SOUNDFONT, str(mid)]
        done = subprocess.run(cmd, capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"fluidsynth failed: {done.stderr.strip()}")
        rate, data = wavfile.read(wav)
    x = np.asarray(data, dtype=float)
    if x.ndim > 1:
        x = x.mean(axis=1)
    assert rate == dsp.RATE
    return dsp.fold(x, dsp.samples(loop_seconds()))
