#include "lisat/naytto.h"

#include <string>

#include "lisat/lisat.h"

namespace kaarto::lisat {

platform::nayttoasetus nayttoasetus() {
    platform::nayttoasetus a;
    const std::string tapa = teksti("naytto", "tapa", "");
    // The values were checked when read; case does not matter, as in the check.
    auto on = [&](const char *nimi) {
        if (tapa.size() != std::char_traits<char>::length(nimi)) return false;
        for (size_t i = 0; i < tapa.size(); i++)
            if ((tapa[i] | 0x20) != nimi[i]) return false;
        return true;
    };
    if (on("vaihto")) a.tapa = platform::nayttotapa::vaihto;
    if (on("ikkuna")) a.tapa = platform::nayttotapa::ikkuna;
    if (on("tyopoyta")) a.tapa = platform::nayttotapa::tyopoyta;
    a.skaala = luku("naytto", "skaala", 0);
    a.kuvasuhde = luku("naytto", "kuvasuhde", 0) == 1;
    return a;
}

}  // namespace kaarto::lisat
