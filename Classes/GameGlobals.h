// The game's process-wide state: plain globals shared by every scene, and the names of the stored
// keys. Everything here lives on the engine's main thread; nothing is locked.
// The object pointers never own their objects: the scene graph does, and a pointer is simply
// overwritten when its scene is built again.
// Depends on: nothing (forward declarations only).
#pragma once

class LanguageSelection;
class SettingPanel;
class ParticleSetup;
class MultiLanguageTable;

extern int LanguageID;     // current language id (13 English)
extern int music;          // 1 background music on, 0 off; never stored
extern int effects;        // 1 sound effects on, 0 off; never stored
extern float scaleX;       // common horizontal size factor, 0.82 after launch
extern float GlobalSizeX;  // device frame width in pixels, read at launch
extern float GlobalSizeY;  // device frame height in pixels, read at launch
extern int Which_Level;    // number of the running level
extern bool isIphone;      // phone-size flag that stays false
extern bool isIphone5;     // the frame is one of the wide phone sizes
extern int I5_Width;       // horizontal shift of the settings panel, design units (44 on wide phones)
extern float ScalePixels;  // vertical scale of the running scene in percent, set by the shell
extern bool isMultiLanguagePopupOpen;
extern bool isShare;
extern bool isShareOpen;  // a screenshot share is in progress; the back key is ignored meanwhile

extern MultiLanguageTable* towerPositions;   // the string table, loaded at launch; not owned
extern LanguageSelection* lang_main;         // the open language popup; not owned
extern SettingPanel* Sttng_P1;               // telephone scene's settings panel; not owned
extern SettingPanel* setting_hospital_view;  // hospital arrival scene's settings panel; not owned
extern SettingPanel* Sttng_P3;               // delivery room scene's settings panel; not owned
extern SettingPanel* setting_brith_care;     // birth care scene's settings panel; not owned
extern ParticleSetup* birth_care_parti;      // birth care scene's celebration layer; not owned

// Stored keys of the key-value store. Every write is followed at once by a flush.
namespace storekey {
inline constexpr const char* kIsLocalAppLanguage = "IsLocalAppLanguage";
inline constexpr const char* kMyMultiLanguageID = "MyMultiLanguageID";
inline constexpr const char* kIsResumeOnLangChange = "isResumeOnLangChange";
inline constexpr const char* kScaleRatio = "Scale_Ratio";
inline constexpr const char* kAdGravityBottom = "Ad_Gravity_Bottom";
inline constexpr const char* kIsAdColonyAdAvailable = "isAdColonyAdAvailable";
inline constexpr const char* kSpineResetData = "SpineResetData";
inline constexpr const char* kSpineDataFlagFormat = "SpineDataFlag_%s";
inline constexpr const char* kSpineIndex = "SpineIndex";
inline constexpr const char* kIsAppOpenFirsTimeSpine = "IsAppOpenFirsTime_Spine";
}  // namespace storekey
