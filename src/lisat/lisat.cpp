// Reading kaarto.cfg with Allegro's configuration routines, and changing one
// value in it line by line.
#include "lisat/lisat.h"

#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace kaarto::lisat {

const char *const TIEDOSTO = "kaarto.cfg";

namespace {

const char *const UUSI = "kaarto.cfg.uusi";

using avain = std::pair<std::string, std::string>;  // section, name; lower case

std::map<avain, std::string> tiedostosta;  // good values read from the file
std::map<avain, std::string> ajoksi;       // set for this run, never saved
std::vector<std::string> viestit;
const std::vector<nimi> *vaihdettu = nullptr;

const std::vector<nimi> &taulu() { return vaihdettu ? *vaihdettu : nimet(); }

// Allegro compares section and entry names without regard to case.
std::string pienella(std::string s) {
    for (char &c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

avain avaimeksi(const char *osio, const char *nimi) { return {pienella(osio ? osio : ""), pienella(nimi)}; }

const nimi *etsi(const avain &a) {
    for (const nimi &n : taulu())
        if (pienella(n.osio) == a.first && pienella(n.nimi) == a.second) return &n;
    return nullptr;
}

// Allegro lists sections with their brackets.
std::string ilman_sulkuja(const char *osio) {
    std::string s = osio ? osio : "";
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
    return s;
}

void ilmoita(std::set<std::string> &jo, const std::string &viesti) {
    if (!jo.insert(viesti).second) return;
    viestit.push_back(viesti);
    std::fprintf(stderr, "%s\n", viesti.c_str());
}

std::string nimen_kuvaus(const avain &a) {
    return a.first.empty() ? "\"" + a.second + "\" (ilman osiota)" : "[" + a.first + "] " + a.second;
}

std::string tarkista(const avain &a, const std::string &arvo) {
    const nimi *n = etsi(a);
    if (!n) return "tuntematon asetus " + nimen_kuvaus(a);
    if (arvo.find_first_of("\r\n") != std::string::npos || !n->kelpaa(arvo))
        return nimen_kuvaus(a) + ": arvo \"" + arvo + "\" ei kelpaa";
    return "";
}

const std::string *haku(const char *osio, const char *nimi) {
    avain a = avaimeksi(osio, nimi);
    auto i = ajoksi.find(a);
    if (i != ajoksi.end()) return &i->second;
    auto j = tiedostosta.find(a);
    return j != tiedostosta.end() ? &j->second : nullptr;
}

// ---- one line of the file, parsed the way Allegro's reader parses it

std::string ilman_reunoja(const std::string &s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

struct rivi {
    std::string teksti;  // without its line end
    std::string loppu;   // "\n", "\r\n" or "" on an unterminated last line
};

std::vector<rivi> riveiksi(const std::string &s) {
    std::vector<rivi> r;
    size_t alku = 0;
    while (alku < s.size()) {
        size_t nl = s.find('\n', alku);
        rivi x;
        if (nl == std::string::npos) {
            x.teksti = s.substr(alku);
            alku = s.size();
        } else {
            x.teksti = s.substr(alku, nl - alku);
            x.loppu = "\n";
            alku = nl + 1;
        }
        if (!x.teksti.empty() && x.teksti.back() == '\r') {
            x.teksti.pop_back();
            x.loppu = "\r" + x.loppu;
        }
        r.push_back(x);
    }
    return r;
}

// The section a "[...]" line opens, lower case; false for any other line.
bool osioriviko(const std::string &teksti, std::string &osio) {
    std::string t = ilman_reunoja(teksti);
    if (t.empty() || t[0] != '[') return false;
    size_t loppu = t.find(']');
    osio = pienella(t.substr(1, loppu == std::string::npos ? std::string::npos : loppu - 1));
    return true;
}

// The name of a "name = value" line, lower case; empty for blank lines and comments.
std::string rivin_nimi(const std::string &teksti) {
    std::string t = ilman_reunoja(teksti);
    if (t.empty() || t[0] == '#' || t[0] == '[') return "";
    size_t loppu = t.find_first_of(" \t=");
    return pienella(t.substr(0, loppu));
}

bool lue_kokonaan(const char *polku, std::string &sisalto, bool &puuttuu) {
    puuttuu = false;
    std::FILE *f = std::fopen(polku, "rb");
    if (!f) {
        puuttuu = errno == ENOENT;
        return false;
    }
    char palat[4096];
    size_t n;
    while ((n = std::fread(palat, 1, sizeof palat, f)) > 0) sisalto.append(palat, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Written beside the old file, flushed to the disk and renamed over it, so a
// failed write leaves the old file whole.
bool kirjoita_tilalle(const std::string &sisalto) {
    std::FILE *f = std::fopen(UUSI, "wb");
    if (!f) return false;
    bool ok = std::fwrite(sisalto.data(), 1, sisalto.size(), f) == sisalto.size();
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(UUSI, TIEDOSTO) == 0;
    if (!ok) std::remove(UUSI);
    return ok;
}

}  // namespace

tarkistus kokonaisluku(int pienin, int suurin) {
    return [pienin, suurin](const std::string &s) {
        if (s.empty()) return false;
        errno = 0;
        char *loppu = nullptr;
        long v = std::strtol(s.c_str(), &loppu, 10);
        return errno == 0 && *loppu == '\0' && v >= pienin && v <= suurin;
    };
}

tarkistus yksi_naista(std::vector<std::string> sallitut) {
    return [sallitut](const std::string &s) {
        for (const std::string &k : sallitut)
            if (pienella(s) == pienella(k)) return true;
        return false;
    };
}

void lue() {
    tiedostosta.clear();
    viestit.clear();
    struct stat st;
    if (stat(TIEDOSTO, &st) != 0) return;  // no extras: the game as it always was
    std::set<std::string> jo;
    if (!S_ISREG(st.st_mode) || access(TIEDOSTO, R_OK) != 0) {
        ilmoita(jo, std::string(TIEDOSTO) + ": tiedostoa ei voi lukea, lisäasetuksia ei käytetä");
        return;
    }

    // Allegro's own configuration (its drivers' settings) stays as it was.
    push_config_state();
    set_config_file(TIEDOSTO);
    const char **osiot = nullptr;
    int osioita = list_config_sections(&osiot);
    for (int i = 0; i <= osioita; i++) {
        // The entries before any section line last.
        const char *osio = i < osioita ? osiot[i] : nullptr;
        std::string nimi_osio = ilman_sulkuja(osio);
        const char **nimet_ = nullptr;
        int n = list_config_entries(osio, &nimet_);
        for (int j = 0; j < n; j++) {
            avain a = avaimeksi(nimi_osio.c_str(), nimet_[j]);
            std::string arvo = get_config_string(osio, nimet_[j], "");
            std::string syy = tarkista(a, arvo);
            if (!syy.empty()) {
                ilmoita(jo, std::string(TIEDOSTO) + ": " + syy + ", ohitetaan");
                continue;
            }
            tiedostosta.emplace(a, arvo);  // the first of a repeated name, as Allegro reads it
        }
        if (nimet_) free_config_entries(&nimet_);
    }
    if (osiot) free_config_entries(&osiot);
    pop_config_state();
}

int luku(const char *osio, const char *nimi, int oletus) {
    const std::string *s = haku(osio, nimi);
    if (!s || s->empty()) return oletus;
    errno = 0;
    char *loppu = nullptr;
    long v = std::strtol(s->c_str(), &loppu, 10);
    if (errno != 0 || *loppu != '\0' || v < INT_MIN || v > INT_MAX) return oletus;
    return static_cast<int>(v);
}

std::string teksti(const char *osio, const char *nimi, const char *oletus) {
    const std::string *s = haku(osio, nimi);
    return s ? *s : std::string(oletus);
}

std::string aseta_ajoksi(const char *osio, const char *nimi, const std::string &arvo) {
    avain a = avaimeksi(osio, nimi);
    std::string syy = tarkista(a, arvo);
    if (syy.empty()) ajoksi[a] = arvo;
    return syy;
}

bool kirjoita(const char *osio, const char *nimi, const std::string &arvo) {
    avain a = avaimeksi(osio, nimi);
    if (!tarkista(a, arvo).empty()) return false;

    std::string vanha;
    bool puuttuu;
    if (!lue_kokonaan(TIEDOSTO, vanha, puuttuu) && !puuttuu) return false;
    std::vector<rivi> rivit = riveiksi(vanha);

    // The first line of that name in the first section of that name is the one
    // Allegro reads: it is replaced. Otherwise the line goes after the
    // section's last named line (comments after it belong to what follows), or
    // into a new section at the end.
    size_t alku = 0, loppu = rivit.size();
    bool loytyi = a.first.empty();  // names of no section come before the first section
    for (size_t i = 0; i < rivit.size(); i++) {
        std::string s;
        if (!osioriviko(rivit[i].teksti, s)) continue;
        if (loytyi) {
            loppu = i;
            break;
        }
        if (s == a.first) loytyi = true, alku = i + 1;
    }
    std::string uusi_rivi = std::string(nimi) + " = " + arvo;
    bool tehty = false;
    size_t kohta = alku;
    if (loytyi) {
        for (size_t i = alku; i < loppu && !tehty; i++) {
            if (!rivin_nimi(rivit[i].teksti).empty()) kohta = i + 1;
            if (rivin_nimi(rivit[i].teksti) == a.second) rivit[i].teksti = uusi_rivi, tehty = true;
        }
    }
    if (!tehty) {
        std::vector<rivi> lisays;
        if (!loytyi) {
            kohta = rivit.size();
            if (kohta > 0 && !ilman_reunoja(rivit.back().teksti).empty()) lisays.push_back({"", "\n"});
            lisays.push_back({"[" + std::string(osio) + "]", "\n"});
        }
        lisays.push_back({uusi_rivi, "\n"});
        if (kohta > 0 && rivit[kohta - 1].loppu.empty()) rivit[kohta - 1].loppu = "\n";
        rivit.insert(rivit.begin() + static_cast<long>(kohta), lisays.begin(), lisays.end());
    }

    std::string sisalto;
    for (const rivi &r : rivit) sisalto += r.teksti + r.loppu;
    if (!kirjoita_tilalle(sisalto)) return false;
    tiedostosta[a] = arvo;
    return true;
}

const std::vector<std::string> &ilmoitukset() { return viestit; }

void unohda() {
    tiedostosta.clear();
    ajoksi.clear();
    viestit.clear();
}

void kayta_taulua(const std::vector<nimi> *t) { vaihdettu = t; }

}  // namespace kaarto::lisat
