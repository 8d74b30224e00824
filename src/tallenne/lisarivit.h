// The recordings' extras: [tallenne] automaattinen in kaarto.cfg, and the
// options --tallenna TIEDOSTO and --toista TIEDOSTO.
#pragma once

#include <string>

namespace kaarto::tallenne {

// Registers the row and the options (before the command line is read).
void rekisteroi_lisat();

// [tallenne] automaattinen: every match is recorded into the player's folder
// (1, the default) or not (0).
bool automaattinen();

// The file --tallenna named, as an absolute path; empty when none.
const std::string &nimetty();
// The file --toista named, as an absolute path; empty when none.
const std::string &toistettava();

// Tests: forgets the options.
void unohda_valinnat();

}  // namespace kaarto::tallenne
