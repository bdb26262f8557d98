// A scene that opens its own SDL window.
#include <SDL.h>

int scene() {
    return 0;
}
