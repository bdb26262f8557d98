"""The game's language ids: positions in this list of two-letter codes (id 13 is English)."""

CODES = [
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da",
    "de", "el", "em", "en", "eo", "es", "et", "fa", "fi", "fr",
    "he", "hi", "hr", "hu", "id", "it", "ja", "ka", "kn", "ko",
    "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px",
    "ro", "ru", "sk", "sl", "sq", "sr", "sv", "ta", "te", "th",
    "tr", "uk", "ur", "vi", "zh",
]

ENGLISH = CODES.index("en")

# The languages the language popup offers, in the order of its buttons (tags 0 to 10), with the
# name each one has for itself.
OFFERED = [
    ("zh", "简体中文"),
    ("fr", "Français"),
    ("de", "Deutsch"),
    ("es", "Español"),
    ("ru", "Русский"),
    ("ko", "한국어"),
    ("ja", "日本語"),
    ("nl", "Nederlands"),
    ("ar", "العربية"),
    ("hi", "हिन्दी"),
    ("en", "English"),
]

TRANSLATED = [code for code, _ in OFFERED]
