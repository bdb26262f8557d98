// The floor that the cold-start and memory benchmarks hold the launcher against: a bare SDL program
// that opens the same offscreen EGL surface and GLES2 renderer as a headless run, draws a textured
// frame into a 1024 x 768 target, reads one pixel back (so the GPU has finished it) and says so on
// stderr, as the launcher says "launcher: first frame finished".
//   bare_first_frame [--frames N]    N frames, each finished the same way (1 when not given)
// Depends on: SDL2 alone.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    const int frames = argc == 3 && std::strcmp(argv[1], "--frames") == 0 ? std::atoi(argv[2]) : 1;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    if (frames < 1 || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
               : nullptr;
    if (!renderer) return 1;
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1024, 768);
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 256, 256);
    if (!target || !picture) return 1;
    std::vector<Uint32> pixels(256 * 256);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xff000000u | static_cast<Uint32>(i * 2654435761u >> 8);
    SDL_UpdateTexture(picture, nullptr, pixels.data(), 256 * 4);
    for (int frame = 0; frame < frames; ++frame) {
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect where{frame % 64, 0, 1024 - 64, 768};
        SDL_RenderCopy(renderer, picture, nullptr, &where);
        Uint32 pixel = 0;
        const SDL_Rect one{512, 384, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        if (frame == 0) std::fputs("bare: first frame finished\n", stderr);
    }
    SDL_DestroyTexture(picture);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
