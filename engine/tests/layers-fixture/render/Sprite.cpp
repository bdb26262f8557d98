#include "engine/platform/Renderer.h"
#include "engine/platform/SdlRenderer.h"
