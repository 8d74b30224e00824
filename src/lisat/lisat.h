// The extras file kaarto.cfg: what the game offers beyond vuoka.rsc (display,
// controls, computer pilots). It lies beside vuoka.rsc, in Allegro's
// configuration format: [sections], "name = value" lines, # comments.
// A missing file means the game as it always was; vuoka.rsc is never touched.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kaarto::lisat {

// True when the game can use the value.
using tarkistus = std::function<bool(const std::string &)>;
tarkistus kokonaisluku(int pienin, int suurin);
tarkistus yksi_naista(std::vector<std::string> sallitut);

// One known name of the extras file.
struct nimi {
    const char *osio;  // section, without the brackets
    const char *nimi;
    tarkistus kelpaa;
};

// The one table of known names (nimet.cpp).
const std::vector<nimi> &nimet();

// Reads ./kaarto.cfg (once, at start-up; Allegro must be installed). Unknown
// names and bad values are ignored and reported once each on stderr.
void lue();

// The value read from the file or set for this run, else the default.
// luku gives the default also when the value is not an integer.
int luku(const char *osio, const char *nimi, int oletus);
std::string teksti(const char *osio, const char *nimi, const char *oletus);

// Changes that one value in ./kaarto.cfg and keeps every other line as it was.
// Only for when the player changes an extra through the game. False (and the
// old file untouched) when the name is unknown, the value bad or the write failed.
bool kirjoita(const char *osio, const char *nimi, const std::string &arvo);

// Sets a value for this run only (the command line): it wins over the file and
// is never saved. Returns an empty string, or why the value cannot be used.
std::string aseta_ajoksi(const char *osio, const char *nimi, const std::string &arvo);

// ---- for tests

extern const char *const TIEDOSTO;  // "kaarto.cfg"
// The messages of the last lue(), as printed.
const std::vector<std::string> &ilmoitukset();
// Forgets everything read and set for this run.
void unohda();
// Uses another table of names in place of nimet(); nullptr: nimet() again.
void kayta_taulua(const std::vector<nimi> *taulu);

}  // namespace kaarto::lisat
