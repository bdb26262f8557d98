// Depends on: platform/SdlGlesFunctions, SDL2.
#include "engine/platform/SdlGlesFunctions.h"

#include <SDL.h>

namespace engine {

// Expands the entry point list into one driver lookup per name and stops at the first null, so
// after a false return the members later in the list keep their old values.
bool GlesFunctions::load(std::string& missing) {
#define ENGINE_GLES_LOAD(type, name)                             \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if ((name) == nullptr) {                                     \
        missing = #name;                                         \
        return false;                                            \
    }
    ENGINE_GLES_FUNCTIONS(ENGINE_GLES_LOAD)
#undef ENGINE_GLES_LOAD
    return true;
}

}  // namespace engine
