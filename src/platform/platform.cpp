// The platform's choice of implementation and what both share.
#include "platform/platform.h"

#include <pthread.h>

#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/toteutus.h"
#include "platform/tyoalue.h"

namespace kaarto::platform {

// Forwards the game's screen, clock and sound calls to the implementation that headless selects,
// after doing what must not differ between the two: counting, muting, lending a size. An
// implementation calls back into skaalattu_tila with itself as t to get the layout of a scaled
// way. The close request is one flag, raised by a signal, the close button or pyyda_lopetusta and
// polled through lopetuspyynto. With the real drivers the order is pidata_lopetus, allegro_init,
// kuuntele_lopetusta.
std::vector<aanitapahtuma> aanet_tallessa;
naytto_tilasto tilasto;

namespace {

bool headless = true;
nayttoasetus asetus;

sisainen::toteutus &nyt() { return headless ? sisainen::paaton_toteutus() : sisainen::oikea_toteutus(); }

// Set from a signal handler or Allegro's window thread; only ever read and set.
volatile std::sig_atomic_t pyydetty = 0;
// Does nothing but store the flag, because little else is allowed inside a signal handler.
void signaali(int) { pyydetty = 1; }

}  // namespace

namespace sisainen {

void sulkunappi() { pyydetty = 1; }

bool skaalattu_tila(toteutus &t, nayttotapa tapa, int w, int h, int &pw, int &ph, sijoitus &s) {
    if (tapa == nayttotapa::ikkuna) {
        int aw, ah;
        t.vapaa_alue(aw, ah);
        // A scale that would not fit is cut down to the largest that does.
        const int suurin = std::max(suurin_skaala(w, h, aw, ah), 1);
        // For 640x480 with 1920x1080 free, suurin is min(3, 2) = 2: a setting of 3 is cut to 2, 1
        // stays 1 and 0 gives 2. The floor of 1 above grants a window even when the area is too
        // small.
        const int k = asetus.skaala > 0 ? std::min(asetus.skaala, suurin) : suurin;
        s = sijoitus{0, 0, k * w, k * h};
        pw = s.w;
        ph = s.h;
        return true;
    }
    t.tyopoydan_koko(pw, ph);
    // 640x480 on 1920x1080 gives 1280x960 at (320, 60), or with kuvasuhde 1440x1080 at (240, 0).
    s = tyopoydan_sijoitus(w, h, pw, ph, asetus.kuvasuhde);
    return s.w > 0;
}

}  // namespace sisainen

void kayta_oikeaa() { headless = false; }
void kayta_paatonta() { headless = true; }
bool paaton() { return headless; }

void aseta_nayttoasetus(const nayttoasetus &a) { asetus = a; }
const nayttoasetus &nayttoasetus_nyt() { return asetus; }

bool wayland_istunto() {
    const char *wd = std::getenv("WAYLAND_DISPLAY");
    const char *tyyppi = std::getenv("XDG_SESSION_TYPE");
    return (wd && *wd) || (tyyppi && std::strcmp(tyyppi, "wayland") == 0);
}

nayttotapa kaytettava_tapa(const nayttoasetus &a, bool wayland) {
    if (a.tapa != nayttotapa::valitsematta) return a.tapa;
    return wayland ? nayttotapa::tyopoyta : nayttotapa::vaihto;
}

// While a size is lent, the rules see it whatever the screen.
namespace {
int lainattu_w = 0, lainattu_h = 0;
}  // namespace

void lainaa_koko(int w, int h) {
    lainattu_w = w;
    lainattu_h = h;
}

int leveys() { return lainattu_w ? lainattu_w : nyt().leveys(); }
// Tests the lent width, not the height, so that both sizes switch together.
int korkeus() { return lainattu_w ? lainattu_h : nyt().korkeus(); }

int aseta_tila(int w, int h) {
    const int r = nyt().aseta_tila(kaytettava_tapa(asetus, nyt().wayland()), w, h);
    if (r == 0) tilasto.tilanvaihtoja++;
    return r;
}

void nayta(BITMAP *src, int sx, int sy, int dx, int dy, int w, int h) { nyt().nayta(src, sx, sy, dx, dy, w, h); }
sijoitus nykyinen_sijoitus() { return nyt().sijoitus_nyt(); }
void tyhjenna_naytto() { nyt().tyhjenna(); }
void aseta_paletti(const RGB *pal) { nyt().aseta_paletti(pal); }

void haivyta_sisaan(const RGB *pal, int speed) {
    tilasto.haivytyksia++;
    nyt().haivyta_sisaan(pal, speed);
}

void haivyta_pois(int speed) {
    tilasto.haivytyksia++;
    nyt().haivyta_pois(speed);
}

void odota_pystypaluu() {
    tilasto.paluita++;
    nyt().odota_pystypaluu();
}

void viive(int ms) {
    tilasto.viivetta_ms += ms;
    nyt().viive(ms);
}

void tahti_alkaa() { nyt().tahti_alkaa(); }

void tahti() {
    tilasto.tahteja++;
    nyt().tahti();
}

void tahti(void (*valilla)(void *), void *tieto, int vali_ms) {
    // One frame, counted once: the default version in toteutus calls the implementation's tahti(),
    // not the counting one above.
    tilasto.tahteja++;
    nyt().tahti(valilla, tieto, vali_ms);
}

namespace {
bool mykistys = false;
}

void mykista(bool paalla) { mykistys = paalla; }
bool mykistetty() { return mykistys; }

void soita_naytetta(SAMPLE *spl, int vol, int pan, int freq, int loop) {
    // A muted start goes no further, so headless does not record it; stops are passed on
    // regardless, so a sound begun before muting can still be ended.
    if (mykistys) return;
    nyt().soita_naytetta(spl, vol, pan, freq, loop);
}
void lopeta_naytetta(SAMPLE *spl) { nyt().lopeta_naytetta(spl); }
void soita_musiikkia(MIDI *midi, int loop) {
    if (mykistys) return;
    nyt().soita_musiikkia(midi, loop);
}
void lopeta_musiikki() { nyt().lopeta_musiikki(); }
void sulje() { nyt().sulje(); }

bool lopetuspyynto() { return pyydetty != 0; }
void pyyda_lopetusta() { pyydetty = 1; }
void unohda_lopetuspyynto() { pyydetty = 0; }

namespace {

sigset_t lopetussignaalit() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    return s;
}

}  // namespace

void pidata_lopetus() {
    const sigset_t s = lopetussignaalit();
    // Changes the mask of the calling thread, which threads it starts later inherit; a signal that
    // comes meanwhile stays pending.
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

void paasta_lopetus() {
    const sigset_t s = lopetussignaalit();
    pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
}

void kuuntele_lopetusta() {
    struct sigaction sa = {};
    sa.sa_handler = signaali;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    set_close_button_callback(sisainen::sulkunappi);
    lopeta_jos_x_katoaa();
    // Must come after the handlers are set: a pending signal is delivered once unblocked, and now
    // it meets signaali.
    paasta_lopetus();
}

}  // namespace kaarto::platform
