// The single definition of every process-wide global, with its value at load.
#include "GameGlobals.h"

// Provides the one definition behind each extern declaration, so a name added there needs its line
// here with the same type. The initialisers are constants, so these values stand before any
// dynamic initialisation runs.
int LanguageID = 13;
int music = 1;
int effects = 1;
float scaleX = 0.0f;
float GlobalSizeX = 0.0f;
float GlobalSizeY = 0.0f;
int Which_Level = 0;
bool isIphone = false;
bool isIphone5 = false;
int I5_Width = 0;
float ScalePixels = 100.0f;
bool isMultiLanguagePopupOpen = false;
bool isShare = false;
bool isShareOpen = false;

MultiLanguageTable* towerPositions = nullptr;
LanguageSelection* lang_main = nullptr;
SettingPanel* Sttng_P1 = nullptr;
SettingPanel* setting_hospital_view = nullptr;
SettingPanel* Sttng_P3 = nullptr;
SettingPanel* setting_brith_care = nullptr;
ParticleSetup* birth_care_parti = nullptr;
