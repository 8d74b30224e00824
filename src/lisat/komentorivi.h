// The command line. Read before anything else starts, so that a bad option
// stops the game before the graphics. Options win over kaarto.cfg for one run
// and are never saved. --help, --version and --kansio are this module's own;
// the module that owns an extra registers its options here.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kaarto::lisat {

// One option, --nimi or --nimi=ARVO.
struct valitsin {
    std::string nimi;
    char lyhyt = 0;      // one-letter form, 0 for none
    std::string arvo;    // name of its value in --help; empty: takes no value
    std::string kuvaus;  // one line of --help (wrapped there to 80 columns)
    // Takes the value given (null when the option takes none); returns an
    // empty string, or why the value cannot be used (the message names the
    // option itself).
    std::function<std::string(const char *arvo)> toimi;
    // The value may be left out (--nimi alone; then toimi gets null). Given,
    // it must follow as --nimi=ARVO, never as the next word.
    bool valinnainen = false;
};

// Adds an option after those registered before it (--help lists them in
// that order). A name registered twice is a fault of the program and stops it.
void lisaa_valitsin(valitsin v);
// An option that sets [osio] avain of kaarto.cfg for this run: to the value
// given, or to `kiintea` when arvo is empty.
valitsin asettava_valitsin(std::string nimi, std::string arvo, std::string kuvaus, std::string osio, std::string avain,
                           std::string kiintea = "");
// Every option: this module's own first, then the registered ones.
const std::vector<valitsin> &valitsimet();

// Reads the options. Returns -1 when the game is to start; otherwise the exit
// status after the text has been printed: 0 after --help or --version on
// `ulos`, 2 after a bad option on `virheet`.
int lue_komentorivi(int argc, char **argv, std::FILE *ulos = stdout, std::FILE *virheet = stderr);

// The folder given with --kansio, empty when none.
const std::string &kansio();

// What --version prints: "kaarto VERSIO", then each registered line.
extern const char *const VERSIO;
void lisaa_versiorivi(std::function<std::string()> rivi);

}  // namespace kaarto::lisat
