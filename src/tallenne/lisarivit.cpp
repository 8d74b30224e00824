// The recordings' row of kaarto.cfg and their options.
#include "tallenne/lisarivit.h"

#include <unistd.h>

#include "lisat/komentorivi.h"
#include "lisat/lisat.h"

namespace kaarto::tallenne {

namespace {

const char *const OSIO = "tallenne";
const char *const AUTOMAATTINEN = "automaattinen";

// Filled by the option handlers below; an empty string means that the option was not given.
std::string tallenna_nimi, toista_nimi;

// The folder the game plays in may be another than the one it was started
// in (--kansio, the user's folder): a relative path is taken from here.
std::string ehdoton(const char *arvo) {
    std::string s = arvo ? arvo : "";
    // Empty and absolute names are returned as they came.
    if (s.empty() || s[0] == '/') return s;
    char cwd[4096];
    // If the current folder cannot be read, the name stays relative and is then resolved wherever
    // the program stands when it opens the file.
    if (!getcwd(cwd, sizeof cwd)) return s;
    return std::string(cwd) + "/" + s;
}

}  // namespace

// The handlers only store a name; they open no file. An empty returned string means that the
// argument was accepted, any other is the complaint.
void rekisteroi_lisat() {
    lisat::lisaa_rivi({OSIO, AUTOMAATTINEN,
                       "1: jokainen ottelu tallennetaan kansioon tallenteet (20 uusinta säilyy), 0: ei tallenneta",
                       lisat::kokonaisluku(0, 1)});
    lisat::lisaa_valitsin({"tallenna", 0, "TIEDOSTO", "tallentaa ensimmäisen ottelun tiedostoon TIEDOSTO",
                           [](const char *arvo) {
                               if (!arvo || !*arvo) return std::string("tiedoston nimi puuttuu");
                               // The path is made absolute while the option is handled, so a later
                               // change of folder does not move it.
                               tallenna_nimi = ehdoton(arvo);
                               return std::string();
                           }});
    lisat::lisaa_valitsin({"toista", 0, "TIEDOSTO",
                           "toistaa tallennetun ottelun tiedostosta TIEDOSTO ja lopettaa (välilyönti: tauko, "
                           "oikea nuoli: ruutu kerrallaan, F: pikakelaus, Esc: pois)",
                           [](const char *arvo) {
                               if (!arvo || !*arvo) return std::string("tiedoston nimi puuttuu");
                               toista_nimi = ehdoton(arvo);
                               return std::string();
                           }});
}

// Looks the row up by the same two constants it was registered with, so the names cannot drift
// apart.
bool automaattinen() { return lisat::luku(OSIO, AUTOMAATTINEN, 1) != 0; }

// Both getters hand out references to the stored strings, so a caller holding one sees it become
// empty after unohda_valinnat.
const std::string &nimetty() { return tallenna_nimi; }
const std::string &toistettava() { return toista_nimi; }

void unohda_valinnat() {
    tallenna_nimi.clear();
    toista_nimi.clear();
}

}  // namespace kaarto::tallenne
