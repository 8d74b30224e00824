// Checks of the files start-up reads, done before Allegro's loaders see them:
// those loaders trust their input and crash on a damaged file.
#pragma once

#include <string>

namespace kaarto {

// Walks every object of an Allegro datafile and checks that each one is whole
// and that the game's catalogue finds its objects with the right types.
// On failure returns false with the reason in syy.
bool tarkista_datafile(const char *nimi, std::string &syy);

// Checks the header and length of an 8-bit PCX picture.
bool tarkista_pcx(const char *nimi, std::string &syy);

}  // namespace kaarto
