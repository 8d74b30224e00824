// The menu pictures and everything with words or numbers on it: the three menu
// backgrounds, the menu number and value pictures, the winner banner, the
// closing credits and the loading picture (with a palette of its own).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gen.h"

namespace gen {
namespace {

using namespace vari;

// Text styles: light ink shaded downwards, with a near-black rim.
void valkoinen_teksti(BITMAP* b, const char* t, int x, int y, int koko) {
    teksti(b, t, x, y, koko, harmaa + 11, 5, harmaa);
}
void kulta_teksti(BITMAP* b, const char* t, int x, int y, int koko) {
    teksti(b, t, x, y, koko, ruis, 8, harmaa);
}

// Menu text is set so that the letters' tops sit one pixel below row y, the
// place where the menus draw their values.
constexpr int rivin_siirto = -3;

// A summer evening over a lake: the backdrop of every menu, 640x480.
void menumaisema(BITMAP* b, uint32_t siemen) {
    const int horisontti = 300;
    // The sky goes on behind the shore so that no gap in the forest shows through.
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            float t = std::min(1.0f, std::pow(y / float(horisontti), 1.2f));
            putpixel(b, x, y, ramppi_dither(taivas, 14, t, x, y));
        }
    // Soft far clouds in the sky-to-white ramp.
    for (int y = 20; y < 240; y++)
        for (int x = 0; x < 640; x++) {
            float k = kohina(x / 70.0f, y / 18.0f, siemen) * 0.7f + kohina(x / 23.0f, y / 7.0f, siemen + 1) * 0.3f;
            float t = (k - 0.58f) * 3.0f;
            if (t > 0 && t * 16 > bayer4(x, y)) putpixel(b, x, y, taivas_valk + std::min(13, int(t * 14)));
        }
    // Forest and fields on the far shore, then the lake reflecting the sky.
    BITMAP* ranta = uusi(640, 60);
    piirra_maisema(ranta, 14, 30, 46, 1.5f, siemen, 420);
    draw_sprite(b, ranta, 0, horisontti - 34 + 14);
    destroy_bitmap(ranta);
    // The lake: the shore's dark reflection first, then sky-coloured water
    // deepening to dark blue at the bottom, where the wavy help line runs.
    const int ranta_y = horisontti + 26;
    for (int y = ranta_y; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            float t = (y - ranta_y) / float(480 - ranta_y);
            int c = ramppi_dither(vesi, 11, 0.9f - t * 0.95f, x, y);
            int heijastus = int(6 + kohina(x / 9.0f, 0, siemen + 5) * 8);
            if (y - ranta_y < heijastus) c = ramppi_dither(kuusi + 1, 3, 0.6f - (y - ranta_y) * 0.05f, x, y);
            if ((satu(x / 4, y) % 23) == 0 && y % 3 == 0) c = vesi + 10 - int(t * 6);  // ripples
            putpixel(b, x, y, c);
        }
    // A sandy shore line.
    for (int x = 0; x < 640; x++) putpixel(b, x, ranta_y - 1, maa + 8 + (satu(x, 9) & 1));
}

// A dark blue panel with a gold rim, behind the menu rows.
void paneeli(BITMAP* b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            float t = (y - y0) / float(y1 - y0);
            putpixel(b, x, y, ramppi_dither(valikko + 1, 3, 0.7f - t * 0.6f, x, y));
        }
    rect(b, x0, y0, x1, y1, kulta);
    rect(b, x0 + 1, y0 + 1, x1 - 1, y1 - 1, harmaa);
    hline(b, x0 + 2, y0 + 2, x1 - 2, valikko + 5);
}

// The top band holds the help line (the game writes it in colour 255 there);
// nothing of colour 255 may be painted in rows 0..10.
void ylakaista(BITMAP* b) {
    rectfill(b, 0, 0, 639, 12, valikko);
    hline(b, 0, 13, 639, kulta);
    hline(b, 0, 14, 639, harmaa);
}

// A key cap and what the key does, centred on a small panel at row y0.
void nappain_vihje(BITMAP* b, const char* nappain, const char* vihje, int y0) {
    const int nappi = 17, leveys = nappi + 8 + tekstin_leveys(vihje, 1);
    const int x0 = 320 - leveys / 2;
    paneeli(b, x0 - 6, y0 - 4, x0 + leveys + 5, y0 + nappi + 3);
    rectfill(b, x0, y0, x0 + nappi - 1, y0 + nappi - 1, harmaa + 12);
    rect(b, x0, y0, x0 + nappi - 1, y0 + nappi - 1, harmaa);
    hline(b, x0 + 1, y0 + nappi - 2, x0 + nappi - 2, harmaa + 6);
    teksti(b, nappain, x0 + (nappi - tekstin_leveys(nappain, 1)) / 2 - 1, y0 + 3, 1, harmaa + 1, 1, -1);
    valkoinen_teksti(b, vihje, x0 + nappi + 8, y0 + 4, 1);
}

void tee_alkuvalikko() {
    BITMAP* b = uusi(640, 480);
    menumaisema(b, 109);
    ylakaista(b);
    kulta_teksti(b, "KAARTO", 320 - tekstin_leveys("KAARTO", 6) / 2, 22, 6);
    paneeli(b, 160, 132, 472, 262);
    const char* kohdat[3] = {"PELAA", "ASETUKSET", "LOPETA"};
    const int y[3] = {150, 190, 230};
    for (int i = 0; i < 3; i++)
        valkoinen_teksti(b, kohdat[i], 316 - tekstin_leveys(kohdat[i], 2) / 2, y[i] + rivin_siirto, 2);
    // A dogfight over the lake: red chasing blue, green and yellow further off.
    struct Lento { int p, malli, x, y, koko; bool vasen; };
    const Lento lennot[] = {{0, 0, 40, 150, 2, false}, {1, 1, 96, 118, 2, false},
                            {2, 0, 548, 160, 2, true}, {3, 1, 500, 205, 1, true}};
    for (const Lento& l : lennot) {
        BITMAP* k = kone_kuva(l.malli, l.p);
        BITMAP* iso = uusi(24 * l.koko, 10 * l.koko);
        if (l.vasen) {
            BITMAP* m = uusi(24, 10);
            draw_sprite_h_flip(m, k, 0, 0);
            stretch_blit(m, iso, 0, 0, 24, 10, 0, 0, iso->w, iso->h);
            destroy_bitmap(m);
        } else {
            stretch_blit(k, iso, 0, 0, 24, 10, 0, 0, iso->w, iso->h);
        }
        draw_sprite(b, iso, l.x, l.y);
        destroy_bitmap(iso);
        destroy_bitmap(k);
    }
    // Tracer shots of the red plane.
    for (int i = 0; i < 3; i++) hline(b, 100 + i * 14, 160 - i * 5, 104 + i * 14, pilvi);
    // The V key and what it opens, on the lake above the wavy help line (431..).
    nappain_vihje(b, "V", "VERKKOPELI: ISÄNNÖI, LIITY TAI KATSO", 392);
    talleta(kaarto::ALKUVALIKKO, b);
}

void rivit(BITMAP* b, const char* const* nimet, const int* y, int n, int x) {
    for (int i = 0; i < n; i++)
        if (nimet[i]) valkoinen_teksti(b, nimet[i], x, y[i] + rivin_siirto, 2);
}

void tee_asetusvalikko() {
    BITMAP* b = uusi(640, 480);
    menumaisema(b, 4);
    ylakaista(b);
    kulta_teksti(b, "ASETUKSET", 320 - tekstin_leveys("ASETUKSET", 4) / 2, 28, 4);
    paneeli(b, 120, 98, 600, 440);
    const char* nimet[8] = {"PELAAJIA", "ÄÄNET", "NÄYTTÖTILA", "PILVIÄ",
                            "LÄPINÄKYVYYS", "PEITTÄVYYS", "LOPPUPISTEET", "BONUSPAMPULA"};
    const int y[8] = {110, 145, 180, 208, 240, 275, 311, 345};
    rivit(b, nimet, y, 8, 188);
    valkoinen_teksti(b, "PELIASETUKSET", 320 - tekstin_leveys("PELIASETUKSET", 2) / 2, 380 + rivin_siirto, 2);
    kulta_teksti(b, "TAKAISIN", 330 - tekstin_leveys("TAKAISIN", 2) / 2, 410 + rivin_siirto, 2);
    talleta(kaarto::ASETUSTAUSTA, b);
}

void tee_peliasetusvalikko() {
    BITMAP* b = uusi(640, 480);
    menumaisema(b, 5);
    ylakaista(b);
    kulta_teksti(b, "PELIASETUKSET", 320 - tekstin_leveys("PELIASETUKSET", 4) / 2, 28, 4);
    paneeli(b, 100, 118, 560, 362);
    const char* nimet[6] = {"PELAAJA", "KESTO", "KÄÄNTYVYYS", "NOPEUS", "KANTOMATKA", "VAPAAT PISTEET"};
    const int y[6] = {133, 165, 200, 232, 268, 302};
    rivit(b, nimet, y, 6, 160);
    kulta_teksti(b, "TAKAISIN", 332 - tekstin_leveys("TAKAISIN", 2) / 2, 335 + rivin_siirto, 2);
    // The T key and what it does, on the lake between the computer pilot's
    // line (rows 370..381, drawn by the game) and the wavy help line (431..).
    nappain_vihje(b, "T", "VAIHTAA LENTÄJÄN: IHMINEN TAI TIETOKONE (TASO 1-3)", 392);
    talleta(kaarto::PELIASETUSTAUSTA, b);
}

// A value picture: gold text, the letters' tops on row 1 under a one-pixel rim.
BITMAP* arvokuva(const char* t) {
    BITMAP* b = uusi(tekstin_leveys(t, 2) + 3, 17);
    kulta_teksti(b, t, 1, -3, 2);
    BITMAP* o = rajaa_leveys(b);
    destroy_bitmap(b);
    return o;
}

void tee_arvot() {
    for (int n = 0; n < 20; n++) {
        char s[4];
        std::snprintf(s, sizeof s, "%d", n);
        talleta(kaarto::numerokuva[n], arvokuva(s));
    }
    talleta(kaarto::TILA640, arvokuva("640x480"));
    talleta(kaarto::TILA800, arvokuva("800x600"));
    talleta(kaarto::TILA1024, arvokuva("1024x768"));
    talleta(kaarto::PAALLA, arvokuva("ON"));
    talleta(kaarto::POIS, arvokuva("OFF"));
}

// Winner banner: "PELAAJA n" in the player's colour (its plane is drawn just left
// of it), then "VOITTI!" right of the screen's centre.
void tee_voittajat() {
    for (int p = 0; p < 4; p++) {
        char s[16];
        std::snprintf(s, sizeof s, "PELAAJA %d", p + 1);
        BITMAP* b = uusi(158, 20);
        teksti(b, s, 8, -1, 2, pelaaja[p] + 6, 8, harmaa);
        talleta(kaarto::VOITTAJA1 + p, b);
    }
    BITMAP* b = uusi(120, 20);
    teksti(b, "VOITTI!", 2, -1, 2, ruis, 8, harmaa);
    talleta(kaarto::VOITTO, b);
}

void tee_lopputekstit() {
    BITMAP* b = uusi(640, 2160);
    for (int y = 0; y < 2160; y++)
        for (int x = 0; x < 640; x++) {
            // Night at the top turns into a summer dawn towards the end.
            float t = y < 1500 ? 0.1f + 0.25f * y / 1500.0f : 0.35f + 0.65f * (y - 1500) / 660.0f;
            putpixel(b, x, y, ramppi_dither(valikko, 12, t, x, y));
        }
    for (int i = 0; i < 180; i++) {  // stars
        int x = satu(i, 1) % 640, y = satu(i, 2) % 1400;
        putpixel(b, x, y, harmaa + 10 + satu(i, 3) % 6);
    }
    struct Rivi { int y, koko; const char* t; bool kulta; };
    const Rivi rivit[] = {
        {200, 8, "KAARTO", true},
        {320, 2, "KIITOS PELAAMISESTA!", false},
        {560, 3, "KIITOKSET", true},
        {640, 2, "ALLEGRO-PELIKIRJASTOLLE,", false},
        {680, 2, "JOLLA PELI PIIRTÄÄ,", false},
        {720, 2, "SOITTAA JA KUUNTELEE NÄPPÄIMIÄ", false},
        {840, 2, "FREEPATS-SOITINNÄYTTEILLE,", false},
        {880, 2, "JOILLA MUSIIKKI SOI", false},
        {1060, 3, "KUVAT, ÄÄNET JA MUSIIKKI", true},
        {1120, 2, "TEHTIIN TÄTÄ PELIÄ VARTEN", false},
        {1300, 2, "PILVET, KOIVUT JA KUUSET", false},
        {1340, 2, "OVAT AIDOSTI SUOMALAISIA", false},
        {1560, 3, "HYVÄÄ KESÄÄ!", true},
        {1900, 4, "KIITOS!", true},
    };
    for (const Rivi& r : rivit) {
        int x = 320 - tekstin_leveys(r.t, r.koko) / 2;
        if (r.kulta) kulta_teksti(b, r.t, x, r.y, r.koko);
        else valkoinen_teksti(b, r.t, x, r.y, r.koko);
    }
    for (int p = 0; p < 4; p++) {
        BITMAP* k = kone_kuva(p % 2, p);
        draw_sprite(b, k, 120 + p * 120, 460 + (p % 2) * 20);
        destroy_bitmap(k);
    }
    BITMAP* maa = uusi(640, 160);
    piirra_maisema(maa, 40, 80, 110, 2.5f, 2160, 300);
    draw_sprite(b, maa, 0, 2000);
    destroy_bitmap(maa);
    talleta(kaarto::LOPPUTEKSTIT, b);
}

}  // namespace

void tee_valikot() {
    tee_alkuvalikko();
    tee_asetusvalikko();
    tee_peliasetusvalikko();
    tee_arvot();
    tee_voittajat();
    tee_lopputekstit();
}

// The loading picture has a dusk palette of its own: a sunset over the lake
// with the game's name. Indices: 1..96 sky, 97..128 lake, 129..144 shore,
// 145..176 gold, 177..192 white.
void tee_lataus(const std::string& polku) {
    PALETTE p;
    auto aseta = [&](int i, int r, int g, int b) { p[i].r = r >> 2; p[i].g = g >> 2; p[i].b = b >> 2; };
    auto ramppi = [&](int alku, int n, int r0, int g0, int b0, int r1, int g1, int b1) {
        for (int i = 0; i < n; i++) {
            float t = i / float(n - 1);
            aseta(alku + i, r0 + (r1 - r0) * t, g0 + (g1 - g0) * t, b0 + (b1 - b0) * t);
        }
    };
    for (int i = 0; i < 256; i++) aseta(i, 0, 0, 0);
    ramppi(1, 48, 20, 16, 60, 170, 60, 110);
    ramppi(49, 48, 172, 62, 108, 252, 190, 90);
    ramppi(97, 32, 90, 40, 80, 30, 14, 40);
    ramppi(129, 16, 8, 6, 16, 40, 24, 40);
    ramppi(145, 32, 120, 60, 10, 255, 236, 150);
    ramppi(177, 16, 140, 140, 160, 255, 255, 255);
    BITMAP* b = uusi(640, 480);
    const int horisontti = 330;
    auto sd = [&](int alku, int n, float t, int x, int y) { return ramppi_dither(alku, n, t, x, y); };
    for (int y = 0; y < horisontti; y++)
        for (int x = 0; x < 640; x++) putpixel(b, x, y, sd(1, 96, y / float(horisontti), x, y));
    circlefill(b, 320, horisontti - 18, 46, 160);
    circlefill(b, 320, horisontti - 18, 40, 172);
    for (int y = horisontti; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            int c = sd(97, 32, (y - horisontti) / 150.0f, x, y);
            if (std::abs(x - 320) < 60 - (y - horisontti) / 4 && (satu(x / 5, y) % 3) == 0 && y % 2 == 0) c = 150;
            putpixel(b, x, y, c);
        }
    for (int x = 0; x < 640; x++) {
        int h = 10 + int(kohina(x / 40.0f, 0, 7) * 30) + (2 - std::abs(x % 5 - 2)) * 3;
        vline(b, x, horisontti - h, horisontti + 2, 129 + (x % 7 == 0));
    }
    // Two planes as dark silhouettes against the glow.
    for (int i = 0; i < 2; i++) {
        BITMAP* k = kone_kuva(i, i);
        for (int y = 0; y < k->h; y++)
            for (int x = 0; x < k->w; x++)
                if (getpixel(k, x, y)) rectfill(b, 400 + i * 70 + x * 2, 200 - i * 26 + y * 2, 401 + i * 70 + x * 2, 201 - i * 26 + y * 2, 130);
        destroy_bitmap(k);
    }
    teksti(b, "KAARTO", 320 - tekstin_leveys("KAARTO", 8) / 2, 60, 8, 145, 32, 129);
    teksti(b, "Ladataan...", 320 - tekstin_leveys("Ladataan...", 2) / 2, 420, 2, 177, 16, 129);
    if (save_pcx(polku.c_str(), b, p) != 0) {
        std::fprintf(stderr, "cannot write %s\n", polku.c_str());
        std::exit(1);
    }
    destroy_bitmap(b);
}

}  // namespace gen
