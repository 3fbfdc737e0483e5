/* Preloaded into the program: notes the time when main is entered, prints on the error stream
 * the milliseconds since then when the window's GL context exists ("window open: <ms> ms") and
 * when the first frame is presented (the first buffer swap, "first frame: <ms> ms"), and ends
 * the program there. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

static struct timespec main_entered;
static int (*real_main)(int, char**, char**);

static double since_main(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - main_entered.tv_sec) * 1e3 + (now.tv_nsec - main_entered.tv_nsec) / 1e6;
}

static int timed_main(int argc, char** argv, char** envp) {
    clock_gettime(CLOCK_MONOTONIC, &main_entered);
    return real_main(argc, argv, envp);
}

int __libc_start_main(int (*main)(int, char**, char**), int argc, char** argv, void (*init)(void),
                      void (*fini)(void), void (*rtld_fini)(void), void* stack_end) {
    typedef int (*start_fn)(int (*)(int, char**, char**), int, char**, void (*)(void), void (*)(void),
                            void (*)(void), void*);
    start_fn real_start = (start_fn)dlsym(RTLD_NEXT, "__libc_start_main");
    real_main = main;
    return real_start(timed_main, argc, argv, init, fini, rtld_fini, stack_end);
}

/* The GL context exists once the window is open: the part of the start-up before the game's. */
void* SDL_GL_CreateContext(void* window) {
    static void* (*real_create)(void*);
    if (!real_create) real_create = (void* (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_CreateContext");
    void* context = real_create(window);
    fprintf(stderr, "window open: %.1f ms\n", since_main());
    return context;
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real_swap)(void*);
    if (!real_swap) real_swap = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real_swap(window);
    fprintf(stderr, "first frame: %.1f ms\n", since_main());
    fflush(stderr);
    _exit(0);
}
