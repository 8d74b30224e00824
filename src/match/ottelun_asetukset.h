// What every machine playing a match, and a recording of it, must agree on
// before the launch: the settings that the rules read and the seed of their
// generator. This machine's mute (platform::mykista) is not among them.
#pragma once

namespace kaarto {

struct ottelun_asetukset {
    int arvot[32];    // vuoka.rsc's values in the file's order (settings/settings.h)
    int gmoodi;       // the screen size of the match
    int aanet;        // the sound setting: it decides some of the rules' draws
    unsigned siemen;  // the rules' generator is seeded with it at the launch
};

// The settings as they stand, with the seed of the last kylva_ottelu.
void ottelun_asetukset_nyt(ottelun_asetukset &a);
// Puts a into the settings and seeds the rules' generator with a.siemen; call
// it before the launch (laukaisu, then peli_alku). Values outside what the
// settings file may hold are brought inside it.
void ota_asetukset(const ottelun_asetukset &a);
// Seeds the rules' generator for the match about to be launched.
void kylva_ottelu(unsigned siemen);

}  // namespace kaarto
