// The network screens' drawing and text field (see verkkonakyma.h).
#include "shell/verkkonakyma.h"

#include <allegro.h>

#include <algorithm>

#include "platform/platform.h"
#include "settings/valikot.h"
#include "state/state.h"

namespace kaarto {

namespace {

// Palette places (the generator's ramps): greys 3..18 dark to light, the
// fire ramp from 194, gold 210..211, menu blues 216..231.
constexpr int VARJO = 3, VAALEA = 18, KULTAINEN = 211, KULTA_REUNA = 210, LIEKKI = 204, SININEN = 216;

int vari(verkkovari v) {
    switch (v) {
        case verkkovari::KULTA: return KULTAINEN;
        case verkkovari::HUOMIO: return LIEKKI;
        case verkkovari::HIMMEA: return SININEN + 12;
        default: return VAALEA;
    }
}

// The text as big as asked, through a picture of its own when doubled.
void kirjoita(const std::string &t, int x, int y, int c, int koko) {
    if (koko <= 1) {
        textout_ex(buffer, font, t.c_str(), x, y, c, -1);
        return;
    }
    const int w = text_length(font, t.c_str()), h = text_height(font);
    BITMAP *b = create_bitmap(w, h);
    if (!b) return;
    clear_to_color(b, 0);
    textout_ex(b, font, t.c_str(), 0, 0, c, -1);
    stretch_sprite(buffer, b, x, y, w * koko, h * koko);
    destroy_bitmap(b);
}

bool jatko(unsigned char c) { return (c & 0xc0) == 0x80; }

}  // namespace

void piirra_verkkopohja(const std::string &otsikko) {
    // Start-up and a match's end fade the palette out; the screen needs it back.
    platform::aseta_paletti(paletti());
    clear_bitmap(buffer);
    draw_rle_sprite(buffer, rle(ALKUVALIKKO), 0, 0);
    const int x0 = VERKKO_VASEN - 8, x1 = VERKKO_OIKEA + 8, y0 = VERKKO_YLA - 8, y1 = VERKKO_ALA + 4;
    for (int y = y0; y <= y1; y++) {
        // Dark blue, lighter towards the top, dithered in pairs of rows.
        const int askel = 3 - (y - y0) * 3 / (y1 - y0 + 1);
        hline(buffer, x0, y, x1, SININEN + std::max(0, askel - ((y & 1) && askel > 0 ? 1 : 0)));
    }
    rect(buffer, x0, y0, x1, y1, KULTA_REUNA);
    rect(buffer, x0 + 1, y0 + 1, x1 - 1, y1 - 1, VARJO);
    hline(buffer, x0 + 2, y0 + 2, x1 - 2, SININEN + 5);
    verkkoteksti_keskelle(otsikko, VERKKO_YLA + 4, verkkovari::KULTA, 2);
    hline(buffer, VERKKO_VASEN + 40, VERKKO_YLA + 26, VERKKO_OIKEA - 40, KULTA_REUNA);
}

void verkkoteksti(const std::string &t, int x, int y, verkkovari v, int koko) {
    kirjoita(t, x + 1, y + 1, VARJO, koko);
    kirjoita(t, x, y, vari(v), koko);
}

int verkkotekstin_leveys(const std::string &t, int koko) { return text_length(font, t.c_str()) * koko; }

void verkkoteksti_keskelle(const std::string &t, int y, verkkovari v, int koko) {
    verkkoteksti(t, 320 - verkkotekstin_leveys(t, koko) / 2, y, v, koko);
}

void nayta_verkkoruutu(const char *ohje) { nayta_valikko(ohje, 0); }

void muokkaa(std::string &teksti, int merkki, int nappi, std::size_t pisin) {
    if (nappi == KEY_BACKSPACE || merkki == 8) {
        while (!teksti.empty() && jatko(static_cast<unsigned char>(teksti.back()))) teksti.pop_back();
        if (!teksti.empty()) teksti.pop_back();
        return;
    }
    // No controls, no DEL or C1 controls, no surrogate halves or beyond Unicode.
    if (merkki < 0x20 || (merkki >= 0x7f && merkki < 0xa0) || (merkki >= 0xd800 && merkki < 0xe000) || merkki > 0x10ffff)
        return;
    char u[8] = "";
    const int n = usetc(u, merkki);
    if (n <= 0 || teksti.size() + static_cast<std::size_t>(n) > pisin) return;
    teksti.append(u, static_cast<std::size_t>(n));
}

void lue_kentta(std::string &teksti, std::size_t pisin) {
    // At most a line's worth a frame, however fast the keys come.
    for (int i = 0; i < 64 && keypressed(); i++) {
        int nappi = 0;
        const int merkki = ureadkey(&nappi);
        if (nappi == KEY_ENTER || nappi == KEY_ESC || nappi == KEY_ENTER_PAD) continue;
        muokkaa(teksti, merkki, nappi, pisin);
    }
}

void tyhjenna_kirjoitetut() { clear_keybuf(); }

void piirra_kentta(const std::string &teksti, int y, bool salainen, int ruutu) {
    const int x0 = VERKKO_VASEN + 20, x1 = VERKKO_OIKEA - 20;
    rectfill(buffer, x0, y, x1, y + 19, SININEN);
    rect(buffer, x0, y, x1, y + 19, KULTA_REUNA);
    std::string nakyva;
    if (salainen) {
        for (unsigned char c : teksti)
            if (!jatko(c)) nakyva += '*';
    } else {
        nakyva = teksti;
    }
    // The end of a long text stays in view.
    const int tilaa = x1 - x0 - 20;
    while (!nakyva.empty() && verkkotekstin_leveys(nakyva) > tilaa) {
        std::size_t i = 1;
        while (i < nakyva.size() && jatko(static_cast<unsigned char>(nakyva[i]))) i++;
        nakyva.erase(0, i);
    }
    verkkoteksti(nakyva, x0 + 8, y + 6, verkkovari::TEKSTI);
    if (ruutu / 4 % 2 == 0) rectfill(buffer, x0 + 9 + verkkotekstin_leveys(nakyva), y + 5, x0 + 10 + verkkotekstin_leveys(nakyva), y + 14, VAALEA);
}

}  // namespace kaarto
