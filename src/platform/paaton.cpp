// The headless implementation: the "screen" is a memory bitmap (larger than
// the game in the scaled ways), sound starts are recorded, nothing waits.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/toteutus.h"

namespace kaarto::platform {

namespace {

// Plays the monitor in memory, so that the game's drawing, timing and sound calls run without a
// device. aseta_tila makes the bitmap and, in the scaled ways, the placement that nayta then draws
// through; before a mode is set nayta draws nothing. The state lives in these file variables
// rather than in the struct, so the paaton_ functions at the end can prepare it before a mode set
// and look at it afterwards.
BITMAP *muistinaytto = nullptr;
std::vector<int> estetyt;
std::function<void()> ruudun_jalkeen;
int tyopoyta_w = 1920, tyopoyta_h = 1080;
int vapaa_w = 1920, vapaa_h = 1080;

// In the scaled ways: the game's size and where it lies on the monitor.
bool skaalattu = false;
int looginen_w = 0, looginen_h = 0;
sijoitus paikka;

// Only the width is compared: with 640 in the list, 640x480 and 640x400 are both refused.
bool estetty(int w) { return std::find(estetyt.begin(), estetyt.end(), w) != estetyt.end(); }

// A cleared memory screen of pw x ph (the old one kept when it has that size).
bool naytto(int pw, int ph) {
    if (!muistinaytto || muistinaytto->w != pw || muistinaytto->h != ph) {
        // The new bitmap is made before the old one is freed, so a failed allocation leaves the
        // previous screen in place.
        BITMAP *uusi = create_bitmap_ex(8, pw, ph);
        if (!uusi) return false;
        if (muistinaytto) destroy_bitmap(muistinaytto);
        muistinaytto = uusi;
    }
    clear_bitmap(muistinaytto);
    return true;
}

struct headless_platform final : sisainen::toteutus {
    int leveys() override { return skaalattu ? looginen_w : muistinaytto ? muistinaytto->w : 0; }
    int korkeus() override { return skaalattu ? looginen_h : muistinaytto ? muistinaytto->h : 0; }

    int aseta_tila(nayttotapa tapa, int w, int h) override {
        if (tapa == nayttotapa::vaihto) {
            skaalattu = false;
            if (estetty(w)) return -1;
            BITMAP *uusi = create_bitmap_ex(8, w, h);
            if (!uusi) return -1;
            clear_bitmap(uusi);
            if (muistinaytto) destroy_bitmap(muistinaytto);
            muistinaytto = uusi;
            return 0;
        }
        int pw, ph;
        sijoitus s;
        if (!sisainen::skaalattu_tila(*this, tapa, w, h, pw, ph, s)) return -1;
        // The refusal is tested first, so a refused width leaves the bitmap alone; the game's size
        // and placement below change only once a screen of pw x ph exists.
        if (estetty(w) || !naytto(pw, ph)) return -1;
        skaalattu = true;
        looginen_w = w;
        looginen_h = h;
        paikka = s;
        return 0;
    }

    void nayta(BITMAP *src, int sx, int sy, int dx, int dy, int w, int h) override {
        if (muistinaytto && src) {
            if (skaalattu)
                skaalaa(src, sx, sy, dx, dy, w, h, looginen_w, looginen_h, paikka, muistinaytto);
            else
                blit(src, muistinaytto, sx, sy, dx, dy, w, h);
        }
        // Runs even when nothing was drawn, for want of a screen or a source, so a loop driven by
        // it still advances.
        if (ruudun_jalkeen) ruudun_jalkeen();
    }

    sijoitus sijoitus_nyt() override {
        if (skaalattu) return paikka;
        return sijoitus{0, 0, leveys(), korkeus()};
    }

    void tyhjenna() override {
        if (muistinaytto) clear_bitmap(muistinaytto);
    }
    // The palette only matters to colour look-ups here; keep it set.
    void aseta_paletti(const RGB *pal) override { set_palette(const_cast<RGB *>(pal)); }
    void haivyta_sisaan(const RGB *pal, int) override { set_palette(const_cast<RGB *>(pal)); }
    void haivyta_pois(int) override {}
    void odota_pystypaluu() override {}
    void viive(int) override {}
    void tahti_alkaa() override {}
    // The three-argument tahti of toteutus ends up here too, without calling its callback.
    void tahti() override {}

    void soita_naytetta(SAMPLE *spl, int vol, int pan, int freq, int loop) override {
        aanet_tallessa.push_back({aanitapahtuma::NAYTE, spl, vol, pan, freq, loop});
    }
    void lopeta_naytetta(SAMPLE *spl) override {
        aanet_tallessa.push_back({aanitapahtuma::NAYTE_SEIS, spl, 0, 0, 0, 0});
    }
    void soita_musiikkia(MIDI *midi, int loop) override {
        aanet_tallessa.push_back({aanitapahtuma::MIDI_SOI, midi, 0, 0, 0, loop});
    }
    void lopeta_musiikki() override { aanet_tallessa.push_back({aanitapahtuma::MIDI_SEIS, nullptr, 0, 0, 0, 0}); }
    void sulje() override {}

    void tyopoydan_koko(int &w, int &h) override {
        w = tyopoyta_w;
        h = tyopoyta_h;
    }
    void vapaa_alue(int &w, int &h) override {
        w = vapaa_w;
        h = vapaa_h;
    }
    bool wayland() override { return false; }
};

}  // namespace

sisainen::toteutus &sisainen::paaton_toteutus() {
    static headless_platform t;
    return t;
}

// The bitmap stays owned here and a later aseta_tila may destroy it, so fetch the pointer again
// after a mode set.
BITMAP *paaton_naytto() { return muistinaytto; }

void paaton_ruudun_jalkeen(std::function<void()> kutsu) { ruudun_jalkeen = std::move(kutsu); }

void paaton_estetyt_tilat(std::vector<int> leveydet) { estetyt = std::move(leveydet); }

// Read at the next scaled aseta_tila; a picture already set up keeps its size and place.
void paaton_tyopoyta(int w, int h, int vw, int vh) {
    tyopoyta_w = w;
    tyopoyta_h = h;
    vapaa_w = vw;
    vapaa_h = vh;
}

}  // namespace kaarto::platform
