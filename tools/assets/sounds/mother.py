"""The expectant mother's own sounds: her pain (a loop) and her call for help on the telephone.

She has the narrator's voice a little lower and slower, so the two are told apart.
"""

import dsp
import effects
import voice

SEMITONES = -1.5


def female_pain(rng):
    """Loop, 4.6 s: a soft moan, 'ooh ... ohh', a breath in and a sigh out; gentle, not frightening."""
    out = dsp.silence(4.6)
    moan = dict(rate=0.75, semitones=SEMITONES, room=False, fade_in=0.12)
    ooh = voice.speak("Ooh.", shape=["tempo", "-s", "0.45", "bend", "0.3,-250,0.4"], **moan)
    ohh = voice.speak("Oh.", shape=["tempo", "-s", "0.4", "bend", "0.35,-400,0.6"], **moan)
    dsp.place(out, ooh, 0.0, wrap=True)
    dsp.place(out, effects.breath(rng, 0.4, 800, 3500, 0.05), 1.15, wrap=True)
    dsp.place(out, ohh * 0.9, 1.6, wrap=True)
    dsp.place(out, effects.breath(rng, 0.8, 400, 2500, 0.07), 2.9, wrap=True)
    return dsp.reverb(out, dsp.room_ir(rng, 0.5, 0.4), wet=0.15, loop=True)


def female_phone(rng):
    """One-shot, about 3.7 s: she dials, hears one short ring, and asks for help."""
    dial = effects.dial_tones("112")
    ring = effects.ring_back(0.7)
    words = voice.speak("Hello? Please come quickly, my baby is coming!", rate=1.1, semitones=SEMITONES)
    voice_at = len(dial) / dsp.RATE + 0.85
    out = dsp.silence(voice_at + len(words) / dsp.RATE)
    dsp.place(out, dial, 0.0)
    dsp.place(out, ring, len(dial) / dsp.RATE + 0.05)
    # The words are louder than the handset: the voice class sets the level of the whole file.
    dsp.place(out, words * 3.0, voice_at)
    return out

