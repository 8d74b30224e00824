// The [verkko] rows of kaarto.cfg and the network options.
#include "verkko/lisarivit.h"

#include "lisat/komentorivi.h"
#include "lisat/lisat.h"
#include "verkko/kuljetus.h"
#include "verkko/viestit.h"

namespace kaarto::verkko {

namespace {

const char *const OSIO = "verkko";
const char *const OLETUSNIMI = "pelaaja";
constexpr std::size_t NIMI_RIVILLA_MAX = 64;  // bytes before cleaning

// The option handlers below write these three while the command line is read, and valinnat() reads
// them afterwards. They are process-wide, so a second reading starts clean only after
// unohda_valinnat().
verkkotapa tapa = verkkotapa::EI;
std::uint16_t valittu_portti = 0;  // 0: [verkko] portti
std::string valittu_osoite;

// Counts bytes, not characters: an "ä" in UTF-8 takes two of `pisin`. The loop variable is
// unsigned so that bytes from 0x80 up pass; as a signed char they would be negative and fall under
// 0x20. An empty string passes.
bool ohjausmerkiton(const std::string &s, std::size_t pisin) {
    if (s.size() > pisin) return false;
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// The word is never quoted back, not even when it is refused.
const char *const SANA_SALLII = "enintään 32 tavua ilman ohjausmerkkejä";
bool sanaksi_kay(const std::string &s) { return ohjausmerkiton(s, SANA_MAX); }

// Claims the run for one mode and returns the refusal, or an empty string when it is granted. The
// same option given twice is let through, so of two --liity addresses the later one stands.
std::string kaksi_tapaa(verkkotapa uusi) {
    if (tapa != verkkotapa::EI && tapa != uusi) return "valinnoista --isannoi, --liity ja --katso käy vain yksi";
    tapa = uusi;
    return "";
}

}  // namespace

void rekisteroi_lisat() {
    lisat::lisaa_rivi({OSIO, "portti", "UDP-portti, jota isäntä kuuntelee ja johon liitytään (oletus 27960)",
                       lisat::kokonaisluku(1, 65535)});
    lisat::lisaa_rivi({OSIO, "viive", "syöteviive ruutuina 0..6 (oletus 2)", lisat::kokonaisluku(0, VIIVE_MAX)});
    lisat::rivi sana{OSIO, "sana", "liittymissana: isäntä torjuu liittyjän, jolla ei ole samaa sanaa",
                     lisat::tarkistus{sanaksi_kay, SANA_SALLII}};
    sana.salainen = true;
    lisat::lisaa_rivi(sana);
    lisat::lisaa_rivi({OSIO, "nimi", "pelaajan nimi muiden koneiden ruudulla (enintään 16 tavua)",
                       lisat::tarkistus{[](const std::string &s) { return ohjausmerkiton(s, NIMI_RIVILLA_MAX); },
                        "nimi ilman ohjausmerkkejä"}});
    lisat::valitsin isannoi{"isannoi", 0, "PORTTI",
                            "isännöi verkko-ottelua portissa PORTTI (oletus [verkko] portti)",
                            [](const char *arvo) -> std::string {
                                std::string syy = kaksi_tapaa(verkkotapa::ISANNOI);
                                // Without a value valittu_portti is left as it was, normally 0,
                                // and valinnat() then takes the port from the row.
                                if (!syy.empty() || !arvo) return syy;
                                std::string osoite;
                                // Starts at 0 because lue_osoite leaves the port alone when it
                                // finds none. A value "1:2" becomes "x:1:2", which reads as an
                                // IPv6 address without a port; p is still 0 and the value is
                                // refused.
                                std::uint16_t p = 0;
                                // The port alone, read by the address reader's own rule.
                                if (!lue_osoite(std::string("x:") + arvo, osoite, p, syy) || p == 0)
                                    return "portti on luku 1..65535";
                                valittu_portti = p;
                                return "";
                            }};
    isannoi.valinnainen = true;
    lisat::lisaa_valitsin(isannoi);
    // Joining and watching name the host the same way.
    auto isannan_osoite = [](verkkotapa t) {
        // The mode is captured by value: the handler runs long after isannan_osoite has returned,
        // when a reference to its parameter would dangle.
        return [t](const char *arvo) -> std::string {
            std::string syy = kaksi_tapaa(t);
            if (!syy.empty()) return syy;
            // Stays 0 when the address names no port, which leaves the choice to the row:
            // "localhost" gives 0, "localhost:5000" gives 5000.
            std::uint16_t p = 0;
            if (!lue_osoite(arvo ? arvo : "", valittu_osoite, p, syy)) return syy;
            valittu_portti = p;
            return "";
        };
    };
    lisat::lisaa_valitsin({"liity", 0, "OSOITE[:PORTTI]",
                           "liittyy osoitteessa OSOITE isännöityyn otteluun (portti oletuksena [verkko] portti)",
                           isannan_osoite(verkkotapa::LIITY)});
    lisat::lisaa_valitsin({"katso", 0, "OSOITE[:PORTTI]",
                           "katsoo osoitteessa OSOITE isännöityä ottelua, aulasta tai kesken ottelun (portti oletuksena [verkko] portti)",
                           isannan_osoite(verkkotapa::KATSO)});
    lisat::lisaa_valitsin(lisat::asettava_valitsin("viive", "N", "verkko-ottelun syöteviive ruutuina 0..6", OSIO,
                                                   "viive"));
    lisat::lisaa_valitsin({"sana", 0, "SANA", "liittymissana: isäntä vaatii sen, liittyjä antaa sen",
                           [](const char *arvo) -> std::string {
                               return lisat::aseta_ajoksi(OSIO, "sana", arvo ? arvo : "");
                           }});
}

verkkovalinnat valinnat() {
    verkkovalinnat v;
    v.tapa = tapa;
    // 0 can stand for "not given" because lue_osoite refuses a written port 0. A port from an
    // option goes before the row, and the row before OLETUSPORTTI.
    v.portti = valittu_portti ? valittu_portti
                              : static_cast<std::uint16_t>(lisat::luku(OSIO, "portti", OLETUSPORTTI));
    v.osoite = valittu_osoite;
    v.viive = lisat::luku(OSIO, "viive", 2);
    v.sana = lisat::teksti(OSIO, "sana", "");
    v.nimi = puhdista_nimi(lisat::teksti(OSIO, "nimi", OLETUSNIMI));
    // A name can have nothing left after cleaning, so the default is put in here as well as for a
    // missing row.
    if (v.nimi.empty()) v.nimi = OLETUSNIMI;
    return v;
}

// Clears only what this file keeps. Values that --viive and --sana handed to lisat are not
// touched.
void unohda_valinnat() {
    tapa = verkkotapa::EI;
    valittu_portti = 0;
    valittu_osoite.clear();
}

}  // namespace kaarto::verkko
