#include "engine/director/SceneManager.h"
#include "engine/render/Texture.h"
