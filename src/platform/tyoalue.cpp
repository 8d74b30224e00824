#include "platform/tyoalue.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstring>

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

// The game's window below w: a mapped window of class "allegro" and size
// lw x lh (a window manager puts it inside a frame of its own, so the search
// goes a few levels down).
Window pelin_ikkuna(Display *d, Window w, int lw, int lh, int syvyys) {
    Window juuri, vanhempi, *lapset = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &juuri, &vanhempi, &lapset, &n)) return None;
    Window loytyi = None;
    for (unsigned int i = n; i-- > 0 && loytyi == None;) {  // topmost first
        XClassHint luokka = {nullptr, nullptr};
        XWindowAttributes a;
        if (XGetClassHint(d, lapset[i], &luokka)) {
            const bool oma = luokka.res_name && std::strcmp(luokka.res_name, "allegro") == 0;
            XFree(luokka.res_name);
            XFree(luokka.res_class);
            if (oma && XGetWindowAttributes(d, lapset[i], &a) && a.map_state == IsViewable && a.width == lw &&
                a.height == lh)
                loytyi = lapset[i];
        }
        if (loytyi == None && syvyys > 0) loytyi = pelin_ikkuna(d, lapset[i], lw, lh, syvyys - 1);
    }
    if (lapset) XFree(lapset);
    return loytyi;
}

int x_katosi(Display *) {
    static const char viesti[] = "kaarto: yhteys X-palvelimeen katkesi\n";
    ssize_t n = write(STDERR_FILENO, viesti, sizeof viesti - 1);
    (void)n;
    _exit(1);
}

}  // namespace

bool x_koko_naytolle(int w, int h) {
    Display *d = XOpenDisplay(nullptr);
    if (!d) return false;
    const Window ikkuna = pelin_ikkuna(d, DefaultRootWindow(d), w, h, 2);
    if (ikkuna != None) {
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = ikkuna;
        e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1;  // add
        e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
        e.xclient.data.l[3] = 1;  // from a normal program
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XSync(d, False);
    }
    XCloseDisplay(d);
    return ikkuna != None;
}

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

namespace {

constexpr long VAHDITTAVAT = ExposureMask | StructureNotifyMask | VisibilityChangeMask;

int ohita_virhe(Display *, XErrorEvent *) { return 0; }

// w and every window below it.
void vahdi_puu(Display *d, Window w) {
    XSelectInput(d, w, VAHDITTAVAT);
    Window juuri, vanhempi, *lapset = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &juuri, &vanhempi, &lapset, &n)) return;
    for (unsigned int i = 0; i < n; i++) vahdi_puu(d, lapset[i]);
    if (lapset) XFree(lapset);
}

// The game's windows a few levels below w (a window manager puts each inside
// a frame of its own).
void etsi_pelin_ikkunat(Display *d, Window w, int syvyys) {
    Window juuri, vanhempi, *lapset = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &juuri, &vanhempi, &lapset, &n)) return;
    for (unsigned int i = 0; i < n; i++) {
        XClassHint luokka = {nullptr, nullptr};
        bool oma = false;
        if (XGetClassHint(d, lapset[i], &luokka)) {
            oma = luokka.res_name && std::strcmp(luokka.res_name, "allegro") == 0;
            XFree(luokka.res_name);
            XFree(luokka.res_class);
        }
        if (oma)
            vahdi_puu(d, lapset[i]);
        else if (syvyys > 0)
            etsi_pelin_ikkunat(d, lapset[i], syvyys - 1);
    }
    if (lapset) XFree(lapset);
}

}  // namespace

void ikkunavahti::aloita() {
    if (!yhteys_) yhteys_ = XOpenDisplay(nullptr);
    auto *d = static_cast<Display *>(yhteys_);
    kadonnut_ = true;
    if (!d) return;
    // A window gone meanwhile is no fault of the game's: its errors are
    // passed over while the windows are looked for.
    XSync(d, False);
    auto *entinen = XSetErrorHandler(ohita_virhe);
    XSelectInput(d, DefaultRootWindow(d), StructureNotifyMask);
    etsi_pelin_ikkunat(d, DefaultRootWindow(d), 2);
    XSync(d, False);
    XSetErrorHandler(entinen);
    XEvent e;
    while (XPending(d)) XNextEvent(d, &e);  // what came before is covered by the first picture
}

void ikkunavahti::lopeta() {
    if (yhteys_) XCloseDisplay(static_cast<Display *>(yhteys_));
    yhteys_ = nullptr;
}

bool ikkunavahti::menetetty() {
    auto *d = static_cast<Display *>(yhteys_);
    if (!d) return false;
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        switch (e.type) {
            case Expose:
            case MapNotify:
            case UnmapNotify:
            case ReparentNotify:
            case ConfigureNotify:
            case VisibilityNotify:
                kadonnut_ = true;
                break;
            default:
                break;
        }
    }
    const bool oli = kadonnut_;
    kadonnut_ = false;
    return oli;
}

}  // namespace kaarto::platform
