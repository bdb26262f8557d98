"""Spoken prompts: festival with the US English HTS voice "slt", then a gentle polish in sox.

The narrator speaks at the voice's own pitch; the mother (pain, phone call) a little lower and slower.
"""

import subprocess
import tempfile
from pathlib import Path

import dsp

VOICE = "voice_cmu_us_slt_arctic_hts"

# Words festival's lexicon does not know, as (word, part of speech, syllables with stress).
LEXICON = [
    ("marevelle", "n", "(((m ae) 0) ((r ax) 0) ((v eh l) 1))"),
]

# sox chain after synthesis: remove rumble, add a little body, soften the vocoder's top end.
POLISH = ["highpass", "70", "bass", "+3", "220", "treble", "-2.5", "7000", "lowpass", "10500"]
# A small, soft room; the wet part stays well under the dry voice.
ROOM = ["reverb", "18", "60", "35", "0", "8", "-9"]


def _festival_script(text, wav_path, rate, semitones):
    entries = "\n".join(f'(lex.add.entry \'("{w}" {pos} {syl}))' for w, pos, syl in LEXICON)
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    return f"""({VOICE})
{entries}
(set! hts_engine_params (append hts_engine_params (list '("-r" {rate}) '("-fm" {semitones}))))
(set! utt (utt.synth (Utterance Text "{escaped}")))
(utt.save.wave utt "{wav_path}" 'riff)
"""


def _run(cmd):
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{cmd[0]} failed: {done.stderr.strip()}")


def speak(text, rate=1.0, semitones=0.0, room=True, shape=(), fade_in=0.015):
    """Synthesises `text` and returns a float buffer at dsp.RATE, trimmed to the speech plus a short tail.

    `shape` is a list of extra sox effects run on the trimmed speech (a stretch or a pitch bend);
    `fade_in` softens the first moment (a word that starts on a vowel starts with a hard glottal pulse).
    """
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        raw = tmp / "raw.wav"
        script = tmp / "say.scm"
        script.write_text(_festival_script(text, raw, rate, semitones), encoding="utf-8")
        _run(["festival", "-b", str(script)])
        trimmed = tmp / "trimmed.wav"
        chain = ["sox", "-R", "-V1", str(raw), "-b", "16", str(trimmed), "rate", "-v", str(dsp.RATE)]
        chain += POLISH
        # Trim the synthesiser's leading and trailing pauses.
        chain += ["silence", "1", "0.01", "-45d", "reverse", "silence", "1", "0.01", "-45d", "reverse"]
        _run(chain)
        polished = tmp / "polished.wav"
        # Soft edges, a breath of air on both sides, then the room.
        chain = ["sox", "-R", "-V1", str(trimmed), str(polished), *shape, "fade", "q", str(fade_in), "-0", "0.03", "pad", "0.04", "0.25"]
        if room:
            chain += ROOM
        _run(chain)
        x, _ = dsp.read_wav(polished)
    return dsp.trim_tail(x, threshold_db=-55.0, keep=0.03)
