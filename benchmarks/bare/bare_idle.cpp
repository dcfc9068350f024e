// The bare counterpart of the game's idle still screen: SDL's window and renderer
// opened as the game opens them, one frame drawn, then a loop that takes the events
// and sleeps to the next 60 Hz tick, drawing nothing, for the given seconds. It
// prints the processor time of that still loop in the game's own words (--stats),
// so that one script reads both.
//   bare_idle SECONDS [--offscreen]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bare_idle SECONDS [--offscreen]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    const bool offscreen = argc > 2 && std::strcmp(argv[2], "--offscreen") == 0;
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          offscreen ? SDL_WINDOW_HIDDEN : 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, offscreen ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 40, 30, 20, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);

    using Steady = std::chrono::steady_clock;
    const auto start = Steady::now();
    const auto period = std::chrono::microseconds(1'000'000 / 60);
    auto next = start;
    const double cpuStart = processCpuSeconds();
    for (;;) {
        const auto now = Steady::now();
        if (std::chrono::duration<double>(now - start).count() >= seconds) break;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        next += period;
        if (next < Steady::now()) next = Steady::now() + period;
        std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Steady::now() - start).count();
    std::printf("still for the last %.1f s: processor %.2f%% of one core\n", wall,
                100.0 * (processCpuSeconds() - cpuStart) / wall);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
