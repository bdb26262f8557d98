"""Every sound file of the app package: its exact name, how it is made, whether the game loops it,
and the time the scenes give it.

Names are the game's own, spaces and letter case included ("Tap Button.mp3" and "tap button.mp3"
are two files; several prompts end in a space before ".mp3").

Level classes (integrated loudness, BS.1770): voice -18 LUFS; effect -20 LUFS; bed -23 LUFS for the
loops that run under the voice prompts; music -23 LUFS. No file peaks above -1.5 dBFS before encoding.
"""

from dataclasses import dataclass, field
from typing import Callable, Optional

import effects
import mother
import music
import voice

TARGET_LUFS = {"voice": -18.0, "effect": -20.0, "bed": -23.0, "music": -23.0}


@dataclass
class Sound:
    name: str
    kind: str  # voice, effect, bed or music
    loops: bool
    make: Callable
    about: str
    min_seconds: float = 0.0  # the scene plays it at least this long (a sound action, a wait)
    max_seconds: Optional[float] = None  # the scene cuts it or moves on after this long
    bitrate: int = 80
    note: str = field(default="")


def _prompt(text, rate=1.05):
    return lambda rng: voice.speak(text, rate=rate)


# (file name, spoken text, speech rate, longest the scene allows in seconds, when it plays)
PROMPTS = [
    ("SHE IS FEELING RESTLESS LET'S HELP HER.mp3", "She is feeling restless. Let's help her!", 1.05, 3.0, "telephone scene, 0.5 s in; the pain starts at 3.5 s"),
    ("THE AMBULANCE HAS ARRIVE IT'S TIME TO TAKE HER TO THE HOSPITAL .mp3", "The ambulance has arrived. It's time to take her to the hospital!", 1.1, 4.5, "hospital arrival, 0.5 s in; the next prompt starts at 5.0 s"),
    ("FINALLY WE REACH TO THE HOSPITAL TAKE CARE .mp3", "Finally at the hospital! Take care!", 1.15, 2.1, "hospital arrival at 5.0 s; every sound stops at 7.0 s"),
    ("LET'S HELP MOM TO GIVE BIRTH TO BEAUTIFUL BABY .mp3", "Let's help mom give birth to a beautiful baby!", 1.05, 14.0, "delivery room, 0.5 s in, over the clock"),
    ("CONGRATULATIONS IT'S A BOY .mp3", "Congratulations! It's a boy!", 1.0, 6.0, "delivery room at 15 s, the boy"),
    ("CONGRATULATIONS IT'S A GIRL .mp3", "Congratulations! It's a girl!", 1.0, 6.0, "delivery room at 15 s, the girl"),
    ("CUT THE UMBILICAL CORD.mp3", "Cut the umbilical cord.", 1.0, 4.0, "birth care, 0.5 s in, cut off by its 4.0 s sound action"),
    ("WIPE THE SWEATE .mp3", "Wipe the sweat.", 1.0, 4.0, "birth care, prompt 1"),
    ("LET'S TAKE A BLOOD SAMPLE .mp3", "Let's take a blood sample.", 1.0, 4.0, "birth care, prompt 2"),
    ("NOW LET'S FIND THE BABY'S BLOOD GROUP .mp3", "Now let's find the baby's blood group.", 1.05, 4.0, "birth care, prompt 3"),
    ("LET'S CHECK THE HEART BEAT USE THE STETHOSCOPE .mp3", "Let's check the heartbeat. Use the stethoscope.", 1.05, 4.0, "birth care, prompt 4"),
    ("GIVE AN INJECTION .mp3", "Give an injection.", 1.0, 4.0, "birth care, prompt 21"),
    ("LET'S PUT THE BABY IN THE WEIGHTING MACHINE .mp3", "Let's put the baby on the weighing machine.", 1.05, 4.0, "birth care, prompt 6"),
    ("COVER THE BABY .mp3", "Cover the baby.", 1.0, 4.0, "birth care, prompt 7"),
    ("FEEDING TIME .mp3", "Feeding time!", 1.0, 4.0, "birth care, prompt 8"),
    ("LET'S MAKE THE BABY SLEEP NOW .mp3", "Let's make the baby sleep now.", 1.0, 4.0, "birth care, prompt 9"),
    ("LET'S PUT THE BABY IN THE BED .mp3", "Let's put the baby in the bed.", 1.0, 4.0, "birth care, prompt 10"),
    ("THANK YOU FOR YOUR HELP YOU DID A EXCELLENT JOB .mp3", "Thank you for your help! You did an excellent job!", 1.05, 6.0, "birth care, prompt 22, the end"),
    ("Marevelle.mp3", "Marevelle!", 1.0, 2.68, "main screen: the spoken title; a tap replays it after 2.68 s"),
]


def _voices():
    return [
        Sound(name, "voice", False, _prompt(text, rate), f'voice: "{text}" ({when})', max_seconds=limit)
        for name, text, rate, limit, when in PROMPTS
    ]


E, B = "effect", "bed"

SOUNDS = _voices() + [
    Sound("Female_Pain.mp3", B, True, mother.female_pain, "the mother in pain: a soft moan 'ooh ... ohh', a breath and a sigh; loops until the player taps the telephone"),
    Sound("Female_Phone.mp3", "voice", False, mother.female_phone, 'the mother on the phone: dial tones, one short ring, then "Hello? Please come quickly, my baby is coming!"', max_seconds=4.2,
          note="the telephone scene leaves after the mother's \"Phone\" clip; that clip should last about as long"),
    Sound("thinking pop up.mp3", E, False, effects.thinking_popup, "three bubbles popping up higher and higher as the thought bubble grows", min_seconds=0.5),
    Sound("Tap Button.mp3", E, False, effects.tap_button, "soft round tap on a tool, the telephone or the Enter button"),
    Sound("tap button.mp3", E, False, effects.tap_button_light, "light wooden tick (toolkit tap; no scene plays it)"),
    Sound("Other button.mp3", E, False, effects.other_button, "menu switch: two bright rising blips (music, effects, language, close)"),
    Sound("put sound.mp3", E, False, effects.put_sound, "a soft low thud of something put down (no scene plays it)"),
    Sound("tool entry.mp3", E, False, effects.tool_entry, "an upward whoosh landing on a small bell (no scene plays it)"),
    Sound("window pop up open.mp3", E, False, lambda rng: effects.popup(rng, True), "a window pops open: rising bloop and a tiny ping (no scene plays it)"),
    Sound("window pop up close.mp3", E, False, lambda rng: effects.popup(rng, False), "a window closes: falling bloop (no scene plays it)"),
    Sound("Sparkle 2.mp3", E, False, lambda rng: effects.sparkle(rng, "up"), "glittering bells running up (toolkit sparkle)"),
    Sound("Sparkle 3.mp3", E, False, lambda rng: effects.sparkle(rng, "down"), "glittering bells running down (toolkit sparkle)"),
    Sound("Sparkle 4.mp3", E, False, lambda rng: effects.sparkle(rng, "scatter"), "glittering bells scattered (toolkit sparkle)"),
    Sound("Sparkle 5.mp3", E, False, lambda rng: effects.sparkle(rng, "trill"), "a twinkling high trill (toolkit sparkle)"),
    Sound("dress up sparkle.mp3", E, False, effects.dress_up_sparkle, "magic wand on the play button: bell glissando up two octaves and a shimmering chord"),
    Sound("particle 1.mp3", E, False, effects.particle_small, "small celebration burst: a soft pop and a handful of twinkles"),
    Sound("particle.mp3", E, False, effects.particle_big, "big celebration: bright arpeggio to a ringing major chord under a shower of sparkles"),
    Sound("Face_Idle_Happy.mp3", E, False, effects.face_happy, "the mother smiles: a little slide-whistle whoop up and a bright ding"),
    Sound("Face_Idle_sad.mp3", E, False, effects.face_sad, "the mother is sad (or falls asleep): a soft muted 'aww' sliding down"),
    Sound("ambulance entry.mp3", B, True, effects.siren, "two-tone ambulance siren (hi-lo, 960/770 Hz) over a soft engine rumble"),
    Sound("Nurse_Walk_Back.mp3", B, True, effects.footsteps, "calm footsteps on a hospital floor, two a second"),
    Sound("Timer.mp3", B, True, effects.timer_tick, "wall clock, tick and tock, once a second"),
    Sound("Curtain up.mp3", E, False, effects.curtain, "curtains drawn open: a quick swish and rings sliding, all in the first 0.2 s", min_seconds=0.2),
    Sound("Baby Cry.mp3", B, True, effects.baby_cry, "a new-born crying, 'waah ... waa ... eh-eh', with little gasps"),
    Sound("Baby_Sleep.mp3", B, True, effects.baby_sleep, "a sleeping baby breathing slowly in and out"),
    Sound("Scissor Cut.mp3", E, False, effects.scissor_cut, "one crisp snip of scissors cutting the cord", min_seconds=0.5),
    Sound("towel RUB.mp3", E, False, effects.towel_rub, "three quick strokes of a soft cloth wiping the baby's face"),
    Sound("injection suck.mp3", E, False, effects.injection_suck, "a syringe drawing up: a rubbery squeak rising while air hisses in", min_seconds=0.8),
    Sound("blood machine beep.mp3", E, True, effects.blood_machine_beep, "the blood analyser at work: quick computer chirps over a soft hum"),
    Sound("heart beat.mp3", E, True, effects.heart_beat, "a baby's heartbeat through the stethoscope, lub-dub, 120 a minute"),
    Sound("weight machine beep.mp3", E, True, effects.weight_machine_beep, "the weighing machine counts up in fast blips and answers with a longer beep"),
    Sound("cloth put.mp3", E, False, effects.cloth_put, "a soft towel laid over the baby: muffled flump and rustle"),
    Sound("MAIN SCREEN.mp3", "music", True, music.title_music, "title music: a gentle 16-bar tune in F major at 96 beats a minute (music box, harp, pizzicato, soft strings; a flute joins in the second half)", bitrate=96),
]
