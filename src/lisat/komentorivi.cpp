// Parsing the command line with getopt_long over the one table of options.
#include "lisat/komentorivi.h"

#include <getopt.h>
#include <sys/stat.h>

#include "lentajat/lentajat.h"
#include "lisat/lisat.h"

namespace kaarto::lisat {

#ifndef KAARTO_VERSIO
#define KAARTO_VERSIO "0"
#endif
const char *const VERSIO = KAARTO_VERSIO;

namespace {

std::string valittu_kansio;
const std::vector<valinta> *vaihdettu = nullptr;

const std::vector<valinta> &kaytossa() { return vaihdettu ? *vaihdettu : valinnat(); }
bool ohje_pyydetty = false, versio_pyydetty = false;

std::string ohje(const char *) {
    ohje_pyydetty = true;
    return "";
}

std::string versio(const char *) {
    versio_pyydetty = true;
    return "";
}

std::string kansioon(const char *arvo) {
    struct stat st;
    if (stat(arvo, &st) != 0 || !S_ISDIR(st.st_mode)) return std::string("kansiota \"") + arvo + "\" ei ole";
    valittu_kansio = arvo;
    return "";
}

void kayttoohje(std::FILE *f) {
    std::fprintf(f,
                 "Käyttö: kaarto [VALINNAT]\n"
                 "Ilmataistelu kahdelle, kolmelle tai neljälle pelaajalle yhdellä näppäimistöllä.\n\n");
    for (const valinta &v : kaytossa()) {
        std::string vasen = v.lyhyt ? std::string("-") + v.lyhyt + ", " : "    ";
        vasen += std::string("--") + v.nimi;
        if (v.arvo) vasen += std::string("=") + v.arvo;
        std::fprintf(f, "  %-22s %s\n", vasen.c_str(), v.ohje);
    }
    std::fprintf(f,
                 "\nLisäasetukset luetaan tiedostosta kaarto.cfg asetustiedoston vuoka.rsc vierestä.\n"
                 "Valinnat ohittavat sen vain tällä kertaa eivätkä tallennu.\n");
}

}  // namespace

const std::vector<valinta> &valinnat() {
    static const std::vector<valinta> taulu = {
        {"help", 'h', nullptr, "näyttää tämän ohjeen ja lopettaa", nullptr, nullptr, nullptr, ohje},
        {"version", 'V', nullptr, "näyttää version ja lopettaa", nullptr, nullptr, nullptr, versio},
        {"kansio", 0, "KANSIO",
         "pelaa kansiossa KANSIO: asetukset, lisäasetukset ja kuvakaappaukset ovat siellä", nullptr, nullptr,
         nullptr, kansioon},
        {"naytto", 0, "TAPA",
         "näyttötapa: vaihto (koko näyttö omalla tarkkuudella), ikkuna tai tyopoyta (koko näyttö "
         "työpöydän tarkkuudella, kuva suurennettuna)",
         "naytto", "tapa", nullptr, nullptr},
        {"skaala", 0, "N", "ikkunan suurennos 1, 2, 3...; 0 = suurin, joka mahtuu työpöydälle", "naytto", "skaala",
         nullptr, nullptr},
        {"kuvasuhde", 0, nullptr, "tyopoyta: suurin tarkka 4:3-kuva kokonaislukusuurennoksen sijaan", "naytto",
         "kuvasuhde", "1", nullptr},
        {"tietokone", 0, "LISTA",
         "tietokone lentää pelaajia: 2 (pelaaja 2, taso 2) tai 2:3,4:1 (pelaaja:taso, taso 1-3, 4 = sopeutuva, 0 = ihminen)",
         nullptr, nullptr, nullptr, lentajat::komentorivilta},
    };
    return taulu;
}

const std::string &kansio() { return valittu_kansio; }

void kayta_valintoja(const std::vector<valinta> *taulu) { vaihdettu = taulu; }

int lue_komentorivi(int argc, char **argv, std::FILE *ulos, std::FILE *virheet) {
    valittu_kansio.clear();
    ohje_pyydetty = versio_pyydetty = false;

    const std::vector<valinta> &taulu = kaytossa();
    std::vector<option> pitkat;
    std::string lyhyet = ":";  // ':' first: a missing value is told apart from an unknown option
    for (size_t i = 0; i < taulu.size(); i++) {
        int arvo = taulu[i].arvo ? required_argument : no_argument;
        pitkat.push_back({taulu[i].nimi, arvo, nullptr, static_cast<int>(256 + i)});
        if (taulu[i].lyhyt) lyhyet += std::string(1, taulu[i].lyhyt) + (taulu[i].arvo ? ":" : "");
    }
    pitkat.push_back({nullptr, 0, nullptr, 0});

    auto virhe = [&](const std::string &viesti) {
        std::fprintf(virheet, "kaarto: %s\nKatso ohje: kaarto --help\n", viesti.c_str());
        return 2;
    };

    optind = 0;  // glibc: start over (tests parse many command lines)
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv, lyhyet.c_str(), pitkat.data(), nullptr)) != -1) {
        const char *annettu = argv[optind - 1];
        if (c == '?') {
            if (optopt >= 256)
                return virhe(std::string("valinta \"--") + taulu[static_cast<size_t>(optopt - 256)].nimi +
                             "\" ei ota arvoa");
            if (optopt) return virhe(std::string("tuntematon valinta \"-") + static_cast<char>(optopt) + "\"");
            return virhe(std::string("tuntematon valinta \"") + annettu + "\"");
        }
        if (c == ':') return virhe(std::string("valinta \"") + annettu + "\" tarvitsee arvon");
        const valinta *v = nullptr;
        if (c >= 256) {
            v = &taulu[static_cast<size_t>(c - 256)];
        } else {
            for (const valinta &k : taulu)
                if (k.lyhyt == c) v = &k;
        }
        if (!v) return virhe(std::string("tuntematon valinta \"") + annettu + "\"");
        std::string syy;
        if (v->toimi) {
            syy = v->toimi(optarg);
        } else {
            syy = aseta_ajoksi(v->osio, v->avain, v->arvo ? optarg : v->kiintea);
        }
        if (!syy.empty()) return virhe(std::string("--") + v->nimi + ": " + syy);
    }
    if (optind < argc) return virhe(std::string("ylimääräinen argumentti \"") + argv[optind] + "\"");

    if (ohje_pyydetty) {
        kayttoohje(ulos);
        return 0;
    }
    if (versio_pyydetty) {
        std::fprintf(ulos, "kaarto %s\n", VERSIO);
        return 0;
    }
    return -1;
}

}  // namespace kaarto::lisat
