// Shared declarations of the asset generator: it draws every picture, sample
// and the tune of sk.dat into a staging folder, with a manifest in index order.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

#include "state/catalogue.h"

namespace gen {

// ---- staging and manifest (output.cpp) ----

// Sets the staging folder; every saved object goes there.
void aloita_staging(const std::string& kansio);
// Saves an 8-bit picture for object `indeksi` (bitmap or RLE sprite by the catalogue).
void tallenna_kuva(int indeksi, BITMAP* kuva);
// Saves a picture as object `indeksi`, then frees it.
void talleta(int indeksi, BITMAP* kuva);
// Saves a mono 16-bit sample for object `indeksi`.
void tallenna_aani(int indeksi, const std::vector<int16_t>& naytteet, int taajuus);
// Saves a Standard MIDI File given as raw bytes.
void tallenna_midi(int indeksi, const std::vector<uint8_t>& tavut);
// Saves the game palette as object 68 (a small picture carrying the palette).
void tallenna_paletti(int indeksi);
// Writes the placeholders of the unused slots and the manifest; false if any object is missing.
bool kirjoita_manifesti();
// Path of the staged file of an object (for the tune's copy handed to pat2dat).
std::string staging_polku(int indeksi);

// ---- palette (palette.cpp) ----

extern PALETTE paletti;
void tee_paletti();

// Palette ramps, dark to light; see palette.cpp for the index ranges.
namespace vari {
constexpr int musta = 0, palkki = 1, valkoinen = 2;
constexpr int harmaa = 3;          // 3..18 greys, 16 steps
constexpr int pelaaja[4] = {19, 35, 51, 67};  // 16 steps each: red, blue, green, yellow
constexpr int ruoho = 83;          // 83..98 grass and fields
constexpr int maa = 99;            // 99..110 earth, wood, sand
constexpr int taivas = 111;        // 111..124 sky gradient, deep to pale; 125 is the match sky
constexpr int taivas_perus = 125;
constexpr int taivas_valk = 126;   // 126..139 match sky towards white (cloud mixes)
constexpr int kuusi = 140;         // 140..151 spruce greens
constexpr int lehti = 152;         // 152..163 birch leaves, light greens
constexpr int vesi = 164;          // 164..177 lake water
constexpr int iho = 178;           // 178..185 skin and leather
constexpr int kangas = 186;        // 186..193 parachute cloth, cream
constexpr int tuli = 194;          // 194..209 fire: dark red, orange, yellow, white
constexpr int kulta = 210;         // 210..211 gold accents
constexpr int energia = 212, metalli = 213, leimahdus = 214, pilvi = 215;
constexpr int valikko = 216;       // 216..231 menu panel blues, dark to light
constexpr int ruis = 232;          // 232..239 ripe rye and rapeseed
constexpr int tuohi = 240;         // 240..245 birch bark and dark marks
constexpr int iltarusko = 246;     // 246..254 evening glow
constexpr int ohje = 255;          // the menus' help line only
}  // namespace vari

// ---- text (text.cpp) ----

// Draws UTF-8 text (Finnish letters included) with a pixel font scaled by `koko`.
// `vari` is a ramp start: rows are shaded from light (top) to dark; `varja` < 0 means no shadow.
int tekstin_leveys(const char* teksti, int koko);
void teksti(BITMAP* b, const char* teksti, int x, int y, int koko, int vari, int askeleet,
            int varjo);
void teksti_keskelle(BITMAP* b, const char* teksti, int cx, int y, int koko, int vari,
                     int askeleet, int varjo);

// ---- drawing helpers (draw.cpp) ----

uint32_t satu(uint32_t a, uint32_t b = 0);      // hash noise
float kohina(float x, float y, uint32_t siemen);  // smooth value noise 0..1
BITMAP* uusi(int w, int h);                      // new cleared 8-bit picture
void kaanna_pystysuunnassa(BITMAP* b);            // mirror top to bottom
void varjosta_reunat(BITMAP* b, int reuna);       // dark outline around opaque pixels
BITMAP* rajaa_leveys(BITMAP* b);                  // new copy without empty columns at the sides
void piirra_kartta(BITMAP* b, int x, int y, const char* const* rivit, const char* avain,
                   const int* varit);

// ---- shared pictures ----

// Landscape rows from the top of `b`: forest edge (lowest top edge at row `metsa`),
// fields from row `pellot`, meadow from row `niitty` to the bottom; above the
// forest nothing is drawn. `mokki_x` < 0: no cottage.
void piirra_maisema(BITMAP* b, int metsa, int pellot, int niitty, float koko, uint32_t siemen,
                    int mokki_x);
// 4x4 ordered dither threshold 0..15.
int bayer4(int x, int y);
// Ordered-dither shade t (0..1) along the ramp alku .. alku+n-1.
int ramppi_dither(int alku, int n, float t, int x, int y);
// A new 24x10 plane picture: malli 0/1 in player 0..3's colour, pointing right.
BITMAP* kone_kuva(int malli, int pelaaja);

// A spruce of the given size and the birch (22x36), standing on their bottom row.
BITMAP* kuusi_kuva(int w, int h);
BITMAP* koivu_kuva();

// ---- picture groups ----
void tee_koneet();
void tee_pikkukuvat();
void tee_maisemat();
void tee_valikot();
void tee_lataus(const std::string& polku);
void tee_aanet();
void tee_musiikki();
// The desktop icons kaarto-48.png and kaarto-128.png into a folder (kuvake.cpp).
bool tee_kuvakkeet(const std::string& kansio);

}  // namespace gen
