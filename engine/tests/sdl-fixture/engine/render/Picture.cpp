// A picture loader that calls SDL_image itself; SDL_image.h named in a comment is no include.
#include "engine/render/Picture.h"
#include "SDL2/SDL_image.h"
