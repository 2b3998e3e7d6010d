/* The floor of bench/window-bench.sh: a bare SDL window of the game's size that presents one
 * static frame and then only wakes 24 times a second, as the cheapest SDL program ticking at
 * the game's rate can. Runs until killed. */
#include <SDL.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 960, 0);
    if (!w) return 1;
    int dirty = 1;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return 0;
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                dirty = 1;
        }
        if (dirty) {
            SDL_Surface* s = SDL_GetWindowSurface(w);
            if (s) {
                SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 0x4a, 0x90, 0xd0));
                SDL_UpdateWindowSurface(w);
            }
            dirty = 0;
        }
        SDL_Delay(1000 / 24);
    }
}
