#include "platform/tyoalue.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

namespace kaarto::platform {

namespace {

// One CARDINAL array property of the root window; n longs, or 0.
long *ominaisuus(Display *d, const char *nimi, unsigned long &n) {
    Atom a = XInternAtom(d, nimi, True);
    n = 0;
    if (a == None) return nullptr;
    Atom tyyppi;
    int muoto;
    unsigned long jaljella;
    unsigned char *arvo = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), a, 0, 1024, False, XA_CARDINAL, &tyyppi, &muoto,
                           &n, &jaljella, &arvo) != Success || !arvo || muoto != 32) {
        if (arvo) XFree(arvo);
        n = 0;
        return nullptr;
    }
    return reinterpret_cast<long *>(arvo);
}

int x_katosi(Display *) {
    static const char viesti[] = "kaarto: yhteys X-palvelimeen katkesi\n";
    ssize_t n = write(STDERR_FILENO, viesti, sizeof viesti - 1);
    (void)n;
    _exit(1);
}

}  // namespace

void lopeta_jos_x_katoaa() { XSetIOErrorHandler(x_katosi); }

bool x_tyoalue(int &w, int &h) {
    Display *d = XOpenDisplay(nullptr);
    if (!d) return false;
    unsigned long n = 0, nd = 0;
    long *alue = ominaisuus(d, "_NET_WORKAREA", n);
    long *tyopoyta = ominaisuus(d, "_NET_CURRENT_DESKTOP", nd);
    unsigned long i = (tyopoyta && nd >= 1) ? static_cast<unsigned long>(tyopoyta[0]) : 0;
    bool loytyi = false;
    if (alue && 4 * i + 3 < n) {
        w = static_cast<int>(alue[4 * i + 2]);
        h = static_cast<int>(alue[4 * i + 3]);
        loytyi = w > 0 && h > 0;
    }
    if (alue) XFree(alue);
    if (tyopoyta) XFree(tyopoyta);
    XCloseDisplay(d);
    return loytyi;
}

}  // namespace kaarto::platform
