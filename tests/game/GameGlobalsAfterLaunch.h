// The game's globals as a fresh process has them once launch has run, for the scene tests that start
// a scene on their own (without launch) and must not see what the test before left behind.
#pragma once

#include "GameGlobals.h"

inline void resetGameGlobalsAfterLaunch() {
    LanguageID = 13;
    music = 1;
    effects = 1;
    scaleX = 0.82f;
    Which_Level = -1;
    isIphone5 = false;
    I5_Width = 0;
    isMultiLanguagePopupOpen = false;
    isShareOpen = false;
    lang_main = nullptr;
    Sttng_P1 = setting_hospital_view = Sttng_P3 = setting_brith_care = nullptr;
    birth_care_parti = nullptr;
}
