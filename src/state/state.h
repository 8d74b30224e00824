// All game state: the four player records with their companions, the settings,
// the match and menu variables, and the handles of what start-up loads and makes.
// Everything lives for the whole run; nothing is allocated while a match runs.
// Defined in state.cpp.
#pragma once

#include <allegro.h>

#include <cstdio>

#include "state/catalogue.h"

namespace kaarto {

// ---------------------------------------------------------------- records

// One player's plane, settings and match values. Field order is fixed.
struct pelaaja {
    double nopeus;         // current flight speed; the plane moves nopeus/2 px per frame
    int nopeusaset;        // speed setting 1..10
    int energia;           // current energy; below 1 = shot down
    int perusenergia;      // energy of each life of the match (copied at launch)
    int kaantyvyys;        // current turn rate, heading units per frame
    int peruskaantyvyys;   // kept turn rate (setting + resolution bonus in a match)
    int muoto;             // bonus form 0..3; each hit removes 1 + muoto energy
    int konetyyppi;        // plane model 0 or 1
    int kantomatka;        // current weapon range in frames
    int peruskantomatka;   // kept range setting
    int hajonta;           // 1 = scattered shots
    int jakopisteet;       // unspent points of the player settings
    double paikkax;        // top-left of the sprite box
    double paikkay;
    int suunta;            // heading 0..255: 0 right, 64 down, 128 left, 192 up
    int ammusnopeus;       // shot speed, (int)(nopeus + 3.0)
    int ammuspaikka;       // firing cursor into the projectile table
    int lentaa;            // 1 flying, 0 shot down and falling
    int perusnopeus;       // kept speed (setting + resolution bonus in a match)
    int hyppyx;            // bailed-out pilot
    int hyppyy;
    int lentajaelossa;     // 1 = the bailed-out pilot lives
    int tulitauko;         // fire cool-down 0..3
    int bonusaika;         // frames left of a bonus effect
    int pistemaara;        // score
    int pudotettu;         // 1 = this downing has been credited
};

// One shot.
struct ammus {
    int suunta;
    double paikkax;
    double paikkay;
    int kaytossa;  // 1 in flight, 0 free
    int ika;       // frames aged by the hit tests
};

// One smoke puff slot.
struct savupala {
    double x;
    double y;
    int elinaika;  // frames the puff still has; 0 = start a new one
};

// One cloud of the sky.
struct pilvi {
    int x, y, rx, ry;
};

constexpr int PELAAJIA_MAX = 4;
constexpr int AMMUKSIA = 9;   // records per projectile table; all nine are live
constexpr int SAVUJA = 4;     // smoke slots per player
constexpr int PILVIA_MAX = 6;

extern pelaaja kone[PELAAJIA_MAX];
extern pelaaja &a, &b, &c, &d;

// ---------------------------------------------------------------- companions

extern int hyp[PELAAJIA_MAX];  // 1 = the pilot has bailed out
extern int &hypa, &hypb, &hypc, &hypd;
extern int hv[PELAAJIA_MAX];   // parachutist's next descent step
extern int &hva, &hvb, &hvc, &hvd;
extern int hs[PELAAJIA_MAX];   // parachute phase 1..10
extern int &hsa, &hsb, &hsc, &hsd;
extern int soit[PELAAJIA_MAX];  // 1 = this downing's explosion has been shown
extern int &soita, &soitb, &soitc, &soitd;
extern int ampuu[PELAAJIA_MAX];  // fire switches
extern int &aampuu, &bampuu, &campuu, &dampuu;

using savutaulu = savupala[SAVUJA];
extern savutaulu savu[PELAAJIA_MAX];
extern savutaulu &savua, &savub, &savuc, &savud;

using ammustaulu = ammus[AMMUKSIA];
extern ammustaulu ammukset[PELAAJIA_MAX];
extern ammustaulu &ammukseta, &ammuksetb, &ammuksetc, &ammuksetd;

// ---------------------------------------------------------------- settings

extern int pelaajia;   // 2..4
extern int gmoodi;     // 1 = 640x480, 2 = 800x600, 3 = 1024x768
extern int aanet;      // sound and music on
extern int loppupist;  // winning score 1..99
extern int bonusko;    // bonus bomb in play
extern int pilvia;     // clouds drawn 0..6
extern int pilvlapi;   // translucent clouds and effects
extern int lapimaara;  // translucency weight 132..240

// ---------------------------------------------------------------- match and menus

extern int onkoaanet;      // the sound system started
// The frame being stepped is shown: it draws into buffer2 and starts its
// sounds. False while frames are played again (rules only, the same draws).
extern bool naytettava;
extern int kunpeliloppuu;  // frames left once someone has won
extern int iloasoi;        // victory sounds started in this match
extern bool voitti[PELAAJIA_MAX];  // sticky once the player has reached loppupist
extern bool ottelu_ohi;    // the match ends after this frame (Esc/0, or the victory pause is over)
extern int soiko;          // menu music playing
extern int lsuunta;        // angle of the menus' cursor planes
extern int td;             // x of the menu help line
extern int bonussuunta;    // rotation of the bonus bomb
extern int o[8];           // bonus bomb: 1 x, 2 y, 3 type, 4 life, 5 on screen, 6 x step, 7 y step
extern pilvi pilv[PILVIA_MAX];
extern int s;              // smoke slot counter
extern FILE *fp;           // settings file while it is read or written

// ---------------------------------------------------------------- handles

extern DATAFILE *data;     // sk.dat
extern BITMAP *buffer;     // 640x480 menu back buffer
extern BITMAP *buffer2;    // match back buffer, the size of the screen
extern BITMAP *lataus;     // loading picture
extern BITMAP *muutos;     // bonus bomb stretched to 40x40
extern RLE_SPRITE *posahdus2;  // explosion flash disc
extern RGB_MAP rgb_table;
extern COLOR_MAP lapinaky;     // translucency table of a match

extern BITMAP *pilvkuva[PILVIA_MAX];   // cloud bitmaps
extern BITMAP *&pilva, *&pilvb, *&pilvc, *&pilvd, *&pilve, *&pilvf;
extern RLE_SPRITE *pilvkuva2[PILVIA_MAX];  // cloud sprites
extern RLE_SPRITE *&pilva2, *&pilvb2, *&pilvc2, *&pilvd2, *&pilve2, *&pilvf2;

// ---------------------------------------------------------------- helpers

// a + arvo(arpa) % b (state/arpa.h): every random choice of the rules goes through here.
int sat(int a, int b);

// Radians per heading unit: a full turn is 255 units for motion.
constexpr double SUUNTAKERROIN = 0.02463994238109804;

// Screen size of graphics mode 1..3 (640x480, 800x600, 1024x768); false for any other value.
inline bool gmoodin_koko(int moodi, int &w, int &h) {
    switch (moodi) {
        case 1: w = 640; h = 480; return true;
        case 2: w = 800; h = 600; return true;
        case 3: w = 1024; h = 768; return true;
        default: return false;
    }
}

// Datafile objects by index.
inline BITMAP *kuva(int i) { return static_cast<BITMAP *>(data[i].dat); }
inline RLE_SPRITE *rle(int i) { return static_cast<RLE_SPRITE *>(data[i].dat); }
inline SAMPLE *aani(int i) { return static_cast<SAMPLE *>(data[i].dat); }
inline MIDI *musiikki(int i) { return static_cast<MIDI *>(data[i].dat); }
inline RGB *paletti() { return static_cast<RGB *>(data[PALETTI].dat); }

// Sets every variable to its program-load value (tests use it between cases).
void alusta_tila();

// Start-up defaults of the records and of pelaajia, pilvia and the bomb's drift.
void oletusarvot();

}  // namespace kaarto
