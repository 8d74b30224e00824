// Start-up, the main menu, match launch and shutdown.
#pragma once

#include <string>

#include "tallenne/muoto.h"
#include "verkko/lisarivit.h"

namespace kaarto {

// The whole program, from its command line; returns the exit status.
int ohjelma(int argc, char **argv);

// Start-up up to the main menu. Returns 0 on success, or the exit status to
// stop with after its message has been printed.
int kaynnistys();
// The start-up steps after the loads: defaults, the settings file, free
// projectile tables and smoke slots.
void alkuasetukset();
// After start-up: the main menu, the credits unless the game was closed, shutdown.
void pelaa();
// Sets the mode of gmoodi, falling back to 640x480 (and gmoodi 1) when it fails.
// Returns false if not even 640x480 could be set.
bool aseta_gmoodi();
void alkuvalikko();     // the main menu loop
bool valikkoruutu();    // one main-menu frame; true when the menu is to be left
void valikko_alusta();  // resets the main menu's own state (selected item, palette flag)
void ottelu();          // match launch, the match and the restore after it
void laukaisu();        // the launch: clouds, per-match resets, music off
void palautus();        // the restore after a match: bonuses off, kept values back
void lopputekstit();    // the scrolling credits
void sammutus();        // releases everything and shuts Allegro down
void vapauta_kaikki();  // releases what start-up and the launches made

// --toista: reads and checks the recording (before the graphics start); an
// empty string, or the message to stop with.
std::string lue_toistettava(const std::string &polku, tallenne::tallenne &t);
// After start-up: plays the recording t back in the game until its end and
// Esc, or Esc before it; the exit status.
int toista(const tallenne::tallenne &t);
// After start-up, with --isannoi, --liity or --katso: the lobby and the
// network match (see verkkopeli.cpp); the exit status.
int verkkopeli();
// The same from these choices; `virhe` says why it could not begin (a port
// or an address that cannot be had), else it is empty.
int verkko_ottelu(const verkko::verkkovalinnat &v, std::string &virhe);
// The network screen of the main menu (see verkkoruutu.cpp).
void verkkoruutu();

}  // namespace kaarto
