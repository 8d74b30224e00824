// Parsing the command line with getopt_long over the one table of options.
#include "lisat/komentorivi.h"

#include <getopt.h>
#include <sys/stat.h>

#include <cstdlib>

#include "lisat/lisat.h"
#include "lisat/nakyva.h"

namespace kaarto::lisat {

#ifndef KAARTO_VERSIO
#define KAARTO_VERSIO "0"
#endif
const char *const VERSIO = KAARTO_VERSIO;

namespace {

constexpr std::size_t LEVEYS = 80;  // columns of --help
constexpr std::size_t SISENNYS = 25;

std::string valittu_kansio;
// The list is built at the first call, so it exists however early a line is registered.
std::vector<std::function<std::string()>> &versiorivit() {
    static std::vector<std::function<std::string()>> rivit;
    return rivit;
}
bool ohje_pyydetty = false, versio_pyydetty = false;

// Checks the folder and remembers it; the current folder does not change here. stat follows links,
// so a link to a folder will do.
std::string kansioon(const char *arvo) {
    struct stat st;
    if (stat(arvo, &st) != 0 || !S_ISDIR(st.st_mode)) return "kansiota \"" + lainaus(arvo, POLKU) + "\" ei ole";
    valittu_kansio = arvo;
    return "";
}

// The actions of help and version just set a flag. The text is printed after the whole line has
// been read, so a bad option after --help still gives 2.
std::vector<valitsin> &taulu() {
    static std::vector<valitsin> t = {
        {"help", 'h', "", "näyttää tämän ohjeen ja lopettaa",
         [](const char *) {
             ohje_pyydetty = true;
             return std::string();
         }},
        {"version", 'V', "", "näyttää version ja lopettaa",
         [](const char *) {
             versio_pyydetty = true;
             return std::string();
         }},
        {"kansio", 0, "KANSIO",
         "pelaa kansiossa KANSIO: asetukset, lisäasetukset ja kuvakaappaukset "
         "ovat siellä",
         kansioon},
    };
    return t;
}

// Columns of UTF-8 text (every character one column).
std::size_t sarakkeita(const std::string &s) {
    std::size_t n = 0;
    // Skips UTF-8 continuation bytes (binary 10xxxxxx): "ä" is two bytes but one column.
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The text in lines of at most `leveys` columns, broken at spaces.
std::vector<std::string> rivitetty(const std::string &teksti, std::size_t leveys) {
    std::vector<std::string> rivit{""};
    std::size_t alku = 0;
    while (alku < teksti.size()) {
        std::size_t loppu = teksti.find(' ', alku);
        if (loppu == std::string::npos) loppu = teksti.size();
        const std::string sana = teksti.substr(alku, loppu - alku);
        alku = loppu + 1;
        // A word wider than leveys is not cut; it gets a line of its own that runs over.
        if (!rivit.back().empty() && sarakkeita(rivit.back()) + 1 + sarakkeita(sana) > leveys) rivit.push_back("");
        rivit.back() += (rivit.back().empty() ? "" : " ") + sana;
    }
    return rivit;
}

void kayttoohje(std::FILE *f) {
    std::fprintf(f,
                 "Käyttö: kaarto [VALINNAT]\n"
                 "Ilmataistelu kahdelle, kolmelle tai neljälle pelaajalle "
                 "yhdellä näppäimistöllä.\n\n");
    for (const valitsin &v : taulu()) {
        std::string vasen = "  ";
        vasen += v.lyhyt ? std::string("-") + v.lyhyt + ", " : "    ";
        vasen += "--" + v.nimi;
        if (!v.arvo.empty()) vasen += v.valinnainen ? "[=" + v.arvo + "]" : "=" + v.arvo;
        const std::vector<std::string> oikea = rivitetty(v.kuvaus, LEVEYS - SISENNYS);
        // Leaves at least one space before the description: "      --kansio=KANSIO" is 21 columns
        // and fits in 25. A wider left side gets its own line, and the description starts below
        // it.
        if (sarakkeita(vasen) + 1 > SISENNYS) {
            std::fprintf(f, "%s\n", vasen.c_str());
            vasen.clear();
        }
        for (const std::string &r : oikea) {
            // resize counts bytes but the target is in columns, so the difference is added: 20
            // columns in 21 bytes grow to 26 bytes, which show as 25 columns. The check above
            // keeps the subtraction from going below zero. Later lines start from an empty string
            // and become pure indent.
            vasen.resize(vasen.size() + SISENNYS - sarakkeita(vasen), ' ');
            std::fprintf(f, "%s%s\n", vasen.c_str(), r.c_str());
            vasen.clear();
        }
    }
    std::fprintf(f,
                 "\nLisäasetukset luetaan tiedostosta kaarto.cfg asetustiedoston "
                 "vuoka.rsc\n"
                 "vierestä. Valinnat ohittavat sen vain tällä kertaa eivätkä tallennu.\n"
                 "Kaikki asetukset: man kaarto\n");
}

}  // namespace

// The letter is compared only when v has one, so any number of options can do without.
void lisaa_valitsin(valitsin v) {
    for (const valitsin &k : taulu())
        if (k.nimi == v.nimi || (v.lyhyt && k.lyhyt == v.lyhyt)) {
            std::fprintf(stderr, "kaarto: valitsin --%s on jo rekisterissä\n", v.nimi.c_str());
            std::abort();
        }
    // Growing the table can move the names that lue_komentorivi points getopt_long at, so register
    // before parsing, never from an option's toimi.
    taulu().push_back(std::move(v));
}

valitsin asettava_valitsin(std::string nimi, std::string arvo, std::string kuvaus, std::string osio, std::string avain,
                           std::string kiintea) {
    valitsin v{std::move(nimi), 0, std::move(arvo), std::move(kuvaus), nullptr};
    // Captures copies, since the function is kept in the table long after these parameters are
    // gone.
    v.toimi = [osio, avain, kiintea](const char *annettu) {
        return aseta_ajoksi(osio.c_str(), avain.c_str(), annettu ? annettu : kiintea);
    };
    return v;
}

const std::vector<valitsin> &valitsimet() { return taulu(); }

const std::string &kansio() { return valittu_kansio; }

void lisaa_versiorivi(std::function<std::string()> rivi) { versiorivit().push_back(std::move(rivi)); }

// Each option acts as soon as it is read, so those before a bad one have already taken effect when
// 2 is returned.
int lue_komentorivi(int argc, char **argv, std::FILE *ulos, std::FILE *virheet) {
    // Clears what an earlier call left, so that one command line does not affect the next.
    valittu_kansio.clear();
    ohje_pyydetty = versio_pyydetty = false;

    const std::vector<valitsin> &t = taulu();
    std::vector<option> pitkat;
    std::string lyhyet = ":";  // ':' first: a missing value is told apart from an unknown option
    for (size_t i = 0; i < t.size(); i++) {
        const bool arvo = !t[i].arvo.empty();
        const int laji = !arvo ? no_argument : t[i].valinnainen ? optional_argument : required_argument;
        // 256 + i lies above every one-letter code, so the loop can turn the result back into a
        // table index: --version is entry 1 and comes back as 257.
        pitkat.push_back({t[i].nimi.c_str(), laji, nullptr, static_cast<int>(256 + i)});
        if (t[i].lyhyt) lyhyet += std::string(1, t[i].lyhyt) + (!arvo ? "" : t[i].valinnainen ? "::" : ":");
    }
    // getopt_long finds the end of the array by this all-zero entry.
    pitkat.push_back({nullptr, 0, nullptr, 0});

    auto virhe = [&](const std::string &viesti) {
        std::fprintf(virheet, "kaarto: %s\nKatso ohje: kaarto --help\n", viesti.c_str());
        return 2;
    };

    optind = 0;  // glibc: start over (tests parse many command lines)
    // Silences getopt's own messages; virhe writes them, to the stream the caller chose.
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv, lyhyet.c_str(), pitkat.data(), nullptr)) != -1) {
        const std::string annettu = lainaus(argv[optind - 1]);
        if (c == '?') {
            // A known long option was given a value it does not take; getopt leaves its code in
            // optopt. "--help=x" gives 256, entry 0.
            if (optopt >= 256)
                return virhe("valinta \"--" + t[static_cast<size_t>(optopt - 256)].nimi + "\" ei ota arvoa");
            if (optopt > 0 && optopt < 256)
                return virhe("tuntematon valinta \"-" + lainaus(std::string(1, static_cast<char>(optopt))) + "\"");
            // For an unknown long option optopt is 0, so the word itself is quoted.
            return virhe("tuntematon valinta \"" + annettu + "\"");
        }
        if (c == ':') return virhe("valinta \"" + annettu + "\" tarvitsee arvon");
        const valitsin *v = nullptr;
        if (c >= 256) {
            v = &t[static_cast<size_t>(c - 256)];
        } else {
            for (const valitsin &k : t)
                if (k.lyhyt == c) v = &k;
        }
        if (!v) return virhe("tuntematon valinta \"" + annettu + "\"");
        // optarg is also null when an optional value is left out, so toimi must accept null then.
        const std::string syy = v->toimi(v->arvo.empty() ? nullptr : optarg);
        if (!syy.empty()) return virhe("--" + v->nimi + ": " + syy);
    }
    // getopt_long has left optind at the first word that is not an option, and the game takes
    // none.
    if (optind < argc) return virhe("ylimääräinen argumentti \"" + lainaus(argv[optind]) + "\"");

    // Help wins when both help and version are asked for.
    if (ohje_pyydetty) {
        kayttoohje(ulos);
        return 0;
    }
    if (versio_pyydetty) {
        std::fprintf(ulos, "kaarto %s\n", VERSIO);
        // The registered functions are called only here, so their text is made when it is printed.
        for (const auto &rivi : versiorivit()) std::fprintf(ulos, "%s\n", rivi().c_str());
        return 0;
    }
    return -1;
}

}  // namespace kaarto::lisat
