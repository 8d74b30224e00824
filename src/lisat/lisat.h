// The extras file kaarto.cfg: what the game offers beyond vuoka.rsc. It lies
// beside vuoka.rsc: [sections], "name = value" rows, # comments (the rules
// are in lisat/jasennin.h). A missing file means the game as it always was;
// vuoka.rsc is never touched.
//
// This module knows no module that uses it: each module that owns an extra
// registers its own rows here (and its options in lisat/komentorivi.h), and
// the shell composes them at start-up before anything is read.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kaarto::lisat {

// What a row or an option accepts.
struct tarkistus {
    std::function<bool(const std::string &)> kelpaa;
    std::string sallitut;  // what is allowed, for messages: "0..16"
};
tarkistus kokonaisluku(int pienin, int suurin);
tarkistus yksi_naista(std::vector<std::string> sallitut);

// One row of kaarto.cfg, registered by the module that owns it.
struct rivi {
    std::string osio;    // section, lower case, without the brackets
    std::string nimi;    // lower case
    std::string kuvaus;  // one line for the manual page and the README
    tarkistus arvo;
    bool salainen = false;  // a secret: its value is never quoted in a message
};

// Adds a row to the one table of known names. Names are [a-z0-9_]; a name
// registered twice is a fault of the program and stops it.
void lisaa_rivi(rivi r);
// Every registered row, in the order registered.
const std::vector<rivi> &rivit();

// Reads ./kaarto.cfg (once, at start-up, after the rows are registered).
// Unknown names, bad values, damaged lines and repeated names are reported
// on stderr (quoted through lainaus(), at most a few dozen messages).
void lue();

// The value read from the file or set for this run, else the default.
// luku gives the default also when the value is not an integer.
int luku(const char *osio, const char *nimi, int oletus);
std::string teksti(const char *osio, const char *nimi, const char *oletus);

// Changes that one value in ./kaarto.cfg and keeps every other byte as it was.
// Only for when the player changes an extra through the game. True only when
// the new file is on the disk and reads back with the value; false (and the
// old file untouched) when the name is unknown, the value bad or the write
// failed.
bool kirjoita(const char *osio, const char *nimi, const std::string &arvo);

// Sets a value for this run only (the command line): it wins over the file and
// is never saved. Returns an empty string, or why the value cannot be used
// (`arvo "99" ei kelpaa (0..16)`).
std::string aseta_ajoksi(const char *osio, const char *nimi, const std::string &arvo);

// ---- for tests

extern const char *const TIEDOSTO;  // "kaarto.cfg"
// The messages of the last lue(), as printed.
const std::vector<std::string> &ilmoitukset();
// Forgets everything read and set for this run (the registered rows stay).
void unohda();

}  // namespace kaarto::lisat
