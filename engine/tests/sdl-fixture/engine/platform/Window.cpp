// The platform may include SDL.
#include <SDL.h>
