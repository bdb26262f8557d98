// The render module in one include: pictures, textures and their cache, sprites and frame animations,
// labels, menus, progress bars, particle systems, render targets and the platform's renderer.
#pragma once

#include "engine/platform/Image.h"
#include "engine/platform/Renderer.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressBar.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
