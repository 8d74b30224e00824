// Inside the platform: what its two implementations, the real one over
// Allegro's drivers (oikea.cpp) and the headless one (paaton.cpp), each
// provide behind platform.h. platform.cpp chooses one and keeps what both
// share: the display settings, the counts, the close request.
#pragma once

#include <allegro.h>

#include "platform/platform.h"

namespace kaarto::platform::sisainen {

struct toteutus {
    virtual ~toteutus() = default;
    virtual int leveys() = 0;
    virtual int korkeus() = 0;
    virtual int aseta_tila(nayttotapa tapa, int w, int h) = 0;
    virtual void nayta(BITMAP *src, int sx, int sy, int dx, int dy, int w, int h) = 0;
    virtual sijoitus sijoitus_nyt() = 0;
    virtual void tyhjenna() = 0;
    virtual void aseta_paletti(const RGB *pal) = 0;
    virtual void haivyta_sisaan(const RGB *pal, int speed) = 0;
    virtual void haivyta_pois(int speed) = 0;
    virtual void odota_pystypaluu() = 0;
    virtual void viive(int ms) = 0;
    virtual void tahti_alkaa() = 0;
    virtual void tahti() = 0;
    // The same sleep, calling valilla every vali_ms meanwhile (the headless
    // twin has no sleep: it calls nothing).
    virtual void tahti(void (*)(void *), void *, int) { tahti(); }
    virtual void soita_naytetta(SAMPLE *spl, int vol, int pan, int freq, int loop) = 0;
    virtual void lopeta_naytetta(SAMPLE *spl) = 0;
    virtual void soita_musiikkia(MIDI *midi, int loop) = 0;
    virtual void lopeta_musiikki() = 0;
    virtual void sulje() = 0;
    // The desktop's size (0 x 0 when unknown) and the part of it a window may take.
    virtual void tyopoydan_koko(int &w, int &h) = 0;
    virtual void vapaa_alue(int &w, int &h) = 0;
    virtual bool wayland() = 0;
};

toteutus &oikea_toteutus();
toteutus &paaton_toteutus();

// The monitor picture of a scaled way for the game's w x h: its size and
// where the game lies on it, from the settings and the desktop of t. False
// when the desktop cannot hold it.
bool skaalattu_tila(toteutus &t, nayttotapa tapa, int w, int h, int &pw, int &ph, sijoitus &s);

// Raised by the close button (the real window).
void sulkunappi();

}  // namespace kaarto::platform::sisainen
