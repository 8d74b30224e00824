// What a window manager does when its close button is pressed: sends the
// WM_DELETE_WINDOW message to every top-level window that asks for it.
// Prints the windows it sent to; exit status 1 when there was none.
#include <X11/Xlib.h>

#include <cstdio>

namespace {

bool pyytaa_sulkemista(Display *d, Window w, Atom poista) {
    Atom *lista = nullptr;
    int n = 0;
    if (!XGetWMProtocols(d, w, &lista, &n)) return false;
    bool on = false;
    for (int i = 0; i < n; i++) on = on || lista[i] == poista;
    XFree(lista);
    return on;
}

}  // namespace

int main() {
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "sulje_ikkuna: no X display\n");
        return 2;
    }
    Atom protokollat = XInternAtom(d, "WM_PROTOCOLS", False);
    Atom poista = XInternAtom(d, "WM_DELETE_WINDOW", False);
    Window juuri, vanhempi, *lapset = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &juuri, &vanhempi, &lapset, &n);
    int lahetetty = 0;
    for (unsigned i = 0; i < n; i++) {
        if (!pyytaa_sulkemista(d, lapset[i], poista)) continue;
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = lapset[i];
        e.xclient.message_type = protokollat;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(poista);
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, lapset[i], False, NoEventMask, &e);
        std::printf("0x%lx\n", lapset[i]);
        lahetetty++;
    }
    if (lapset) XFree(lapset);
    XSync(d, False);
    XCloseDisplay(d);
    return lahetetty > 0 ? 0 : 1;
}
