// A SIGTERM that comes while Allegro starts up: preloaded into the game, this
// library sends the game SIGTERM from its first XOpenDisplay, which
// allegro_init makes after it has put its own signal handlers in place and
// before it returns. The game must still end as a SIGTERM ends it later.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <csignal>

extern "C" Display *XOpenDisplay(const char *nimi) {
    using avaus = Display *(*)(const char *);
    static avaus oikea = reinterpret_cast<avaus>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    static bool lahetetty = false;
    if (!lahetetty) {
        lahetetty = true;
        kill(getpid(), SIGTERM);
    }
    return oikea ? oikea(nimi) : nullptr;
}
