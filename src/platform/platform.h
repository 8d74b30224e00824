// The only code that touches the screen, the clock and the sound device.
// Two implementations: the real one over Allegro's drivers, and a headless one
// in which the "screen" is a memory bitmap and sound starts are recorded, so
// that the game's rules and drawing run unchanged in tests.
#pragma once

#include <allegro.h>

#include <functional>
#include <vector>

namespace kaarto::platform {

// ---- choosing the implementation

// Real drivers: allegro_init() must have succeeded.
void kayta_oikeaa();
// Headless: Allegro started with SYSTEM_NONE; the screen is a memory bitmap.
void kayta_tyhjaa();
bool tyhja();

// ---- screen

int leveys();   // width of the current mode, 0 when none is set
int korkeus();
// Sets a mode with automatic driver detection; 0 on success as set_gfx_mode.
int aseta_tila(int w, int h);
// Copies w x h of src from (sx, sy) to the screen at (dx, dy).
void nayta(BITMAP *src, int sx, int sy, int dx, int dy, int w, int h);
void tyhjenna_naytto();
void aseta_paletti(const RGB *pal);
void haivyta_sisaan(const RGB *pal, int speed);
void haivyta_pois(int speed);
void odota_pystypaluu();  // one vertical retrace
void viive(int ms);

// The match and the credits run at a fixed 60 frames per second: call
// tahti_alkaa() once before the loop and tahti() at the end of every frame.
void tahti_alkaa();
void tahti();

// ---- sound

void soita_naytetta(SAMPLE *spl, int vol, int pan, int freq, int loop);
void lopeta_naytetta(SAMPLE *spl);
void soita_musiikkia(MIDI *midi, int loop);
void lopeta_musiikki();

// ---- the close request

// True once the window's close button was pressed or SIGTERM or SIGINT came:
// every loop of the game ends at its next frame, and the game ends as leaving
// the main menu does, without the credits.
bool lopetuspyynto();
// Raises the request, as the close button and the signals do (tests too).
void pyyda_lopetusta();
// Forgets it (tests).
void unohda_lopetuspyynto();
// Real drivers, after allegro_init: the close button and SIGTERM/SIGINT raise
// the request in place of Allegro's own signal handlers, which shut Allegro
// down from inside the signal and can crash doing so.
void kuuntele_lopetusta();

// ---- what the headless implementation records

struct aanitapahtuma {
    enum laji { NAYTE, NAYTE_SEIS, MIDI_SOI, MIDI_SEIS } tyyppi;
    const void *mika;  // SAMPLE* or MIDI*, null for MIDI_SEIS
    int vol, pan, freq, loop;
};
extern std::vector<aanitapahtuma> aanet_tallessa;

struct naytto_tilasto {
    int tilanvaihtoja = 0;   // successful mode sets
    int paluita = 0;         // retrace waits
    int viivetta_ms = 0;     // total delay asked for
    int tahteja = 0;         // paced frames
    int haivytyksia = 0;     // fades in or out
};
extern naytto_tilasto tilasto;

// Headless screen (null before a mode is set).
BITMAP *tyhja_naytto();
// Headless: called after every picture shown (tests drive the game's own
// loops with it: keys for the next frame, a close request); empty: none.
void tyhja_ruudun_jalkeen(std::function<void()> kutsu);
// Headless: the next aseta_tila calls fail for these sizes (to test fall-backs).
void tyhja_estetyt_tilat(std::vector<int> leveydet);

}  // namespace kaarto::platform
