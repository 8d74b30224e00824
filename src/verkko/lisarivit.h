// Network play's extras: section [verkko] of kaarto.cfg (portti, viive,
// sana, nimi) and the options --isannoi[=PORTTI], --liity=OSOITE[:PORTTI],
// --katso=OSOITE[:PORTTI], --viive=N and --sana=SANA.
#pragma once

#include <cstdint>
#include <string>

namespace kaarto::verkko {

// Registers the rows and the options (before the command line is read).
void rekisteroi_lisat();

enum class verkkotapa { EI, ISANNOI, LIITY, KATSO };

// What this run is to do on the network, from the options and kaarto.cfg
// (read after lisat::lue()).
struct verkkovalinnat {
    verkkotapa tapa = verkkotapa::EI;
    std::uint16_t portti = 0;  // the host's port: to listen on, or to join
    std::string osoite;        // LIITY, KATSO: the host's address
    int viive = 2;             // input delay in frames
    std::string sana;          // the join word: never shown nor logged
    std::string nimi;          // this player's name, cleaned
};
verkkovalinnat valinnat();

// Tests: forgets the options.
void unohda_valinnat();

}  // namespace kaarto::verkko
