// The command line. Read before anything else starts, so that a bad option
// stops the game before the graphics. Options win over kaarto.cfg for one run
// and are never saved.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kaarto::lisat {

// One option, --nimi or --nimi=ARVO.
struct valinta {
    const char *nimi;
    char lyhyt;         // one-letter form, 0 for none
    const char *arvo;   // name of its value in the usage text; null: takes no value
    const char *ohje;   // its line of the usage text
    // Either it sets an extra for this run: [osio] avain = the value given,
    // or = kiintea when the option takes no value...
    const char *osio;
    const char *avain;
    const char *kiintea;
    // ...or it does something of its own: returns an empty string, or why the
    // value cannot be used.
    std::string (*toimi)(const char *arvo);
};

// The one table of options (komentorivi.cpp).
const std::vector<valinta> &valinnat();

// Reads the options. Returns -1 when the game is to start; otherwise the exit
// status after the text has been printed: 0 after --help or --version on
// `ulos`, 2 after a bad option on `virheet`.
int lue_komentorivi(int argc, char **argv, std::FILE *ulos = stdout, std::FILE *virheet = stderr);

// The folder given with --kansio, empty when none.
const std::string &kansio();

// Tests: parse with another table of options; nullptr: valinnat() again.
void kayta_valintoja(const std::vector<valinta> *taulu);

// What --version prints.
extern const char *const VERSIO;

}  // namespace kaarto::lisat
