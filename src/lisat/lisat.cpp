// The registered rows of kaarto.cfg, the values read and set for this run, and
// changing one value in the file.
#include "lisat/lisat.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "lisat/jasennin.h"
#include "lisat/nakyva.h"

namespace kaarto::lisat {

const char *const TIEDOSTO = "kaarto.cfg";

namespace {

const char *const UUSI = "kaarto.cfg.uusi";
// Far beyond any file the game writes; a larger one is not read, so a huge
// file cannot make the start-up slow or the messages endless.
constexpr std::size_t SUURIN = 1 << 20;
constexpr int ILMOITUKSIA_MAX = 30;

using avain = std::pair<std::string, std::string>;  // section, name; lower case

// The table is built on the first call, so a row can be registered before this file's own globals
// exist.
std::vector<rivi> &taulu() {
    static std::vector<rivi> t;
    return t;
}
std::map<avain, std::string> tiedostosta;  // good values read from the file
std::map<avain, std::string> ajoksi;       // set for this run, never saved
std::vector<std::string> viestit;
int ohitettuja = 0;

// A null section or name counts as empty. Both parts are lowered here because the table and the
// maps compare keys exactly.
avain avaimeksi(const char *osio, const char *nimi) { return {pienella(osio ? osio : ""), pienella(nimi ? nimi : "")}; }

// The pointer leads into the table's vector, so it must not be kept across a later lisaa_rivi,
// which may move the rows.
const rivi *etsi(const avain &a) {
    for (const rivi &r : taulu())
        if (r.osio == a.first && r.nimi == a.second) return &r;
    return nullptr;
}

// The first ILMOITUKSIA_MAX messages are kept and printed; the rest are only counted, and lue()
// sums them up in one last line.
void ilmoita(const std::string &viesti) {
    if (static_cast<int>(viestit.size()) >= ILMOITUKSIA_MAX) {
        ohitettuja++;
        return;
    }
    viestit.push_back(std::string(TIEDOSTO) + ": " + viesti);
    std::fprintf(stderr, "%s\n", viestit.back().c_str());
}

std::string nimen_kuvaus(const avain &a) {
    const std::string nimi = lainaus(a.second);
    return a.first.empty() ? "\"" + nimi + "\" (ilman osiota)" : "[" + lainaus(a.first) + "] " + nimi;
}

// Empty, or why the value cannot be used (the name is known).
std::string arvon_vika(const rivi &r, const std::string &arvo) {
    // Both tests must pass for a value set for this run too, although that one is not written to
    // the file.
    if (arvo_kirjoitettavissa(arvo) && r.arvo.kelpaa(arvo)) return "";
    if (r.salainen) return "arvo ei kelpaa (" + r.arvo.sallitut + ")";
    return "arvo \"" + lainaus(arvo) + "\" ei kelpaa (" + r.arvo.sallitut + ")";
}

// A value set for this run is looked up first, so it hides the file's value without changing it.
// The pointer leads into one of the maps and is good only until that entry is changed or cleared.
const std::string *haku(const char *osio, const char *nimi) {
    avain a = avaimeksi(osio, nimi);
    auto i = ajoksi.find(a);
    if (i != ajoksi.end()) return &i->second;
    auto j = tiedostosta.find(a);
    return j != tiedostosta.end() ? &j->second : nullptr;
}

// 0: read; ENOENT: no file; another errno, or EFBIG when too large.
int lue_kokonaan(const char *polku, std::string &sisalto) {
    struct stat st;
    if (stat(polku, &st) != 0) return errno;
    // Whatever is not a regular file gets this same code. Opening a named pipe, for example, could
    // wait without end for a writer.
    if (!S_ISREG(st.st_mode)) return EISDIR;
    if (static_cast<unsigned long long>(st.st_size) > SUURIN) return EFBIG;
    std::FILE *f = std::fopen(polku, "rb");
    // The fallback keeps a failed open from returning 0, which the callers take as success.
    if (!f) return errno ? errno : EIO;
    char palat[4096];
    size_t n;
    while ((n = std::fread(palat, 1, sizeof palat, f)) > 0 && sisalto.size() <= SUURIN) sisalto.append(palat, n);
    // The size is tested again because the file may have grown since stat; that case gives EIO,
    // not EFBIG. On failure sisalto may hold part of the file, so callers must look at the result
    // first.
    const bool ok = !std::ferror(f) && sisalto.size() <= SUURIN;
    std::fclose(f);
    return ok ? 0 : EIO;
}

// Written beside the old file, flushed to the disk and renamed over it, so a
// failed write leaves the old file whole.
bool kirjoita_tilalle(const std::string &sisalto) {
    std::FILE *f = std::fopen(UUSI, "wb");
    if (!f) return false;
    bool ok = std::fwrite(sisalto.data(), 1, sisalto.size(), f) == sisalto.size();
    // The call stands before "&& ok" here and in the next two steps, so each runs even after an
    // earlier failure; otherwise the file could stay open.
    ok = std::fflush(f) == 0 && ok;
    // The data must reach the disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(UUSI, TIEDOSTO) == 0;
    if (!ok) std::remove(UUSI);
    return ok;
}

// Capitals are refused because lookups lower the name they are given, so a row registered with a
// capital could not be found.
bool nimeksi_kelpaa(const std::string &s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

tarkistus kokonaisluku(int pienin, int suurin) {
    auto kelpaa = [pienin, suurin](const std::string &s) {
        // Eleven characters are enough for the longest int, "-2147483648".
        if (s.empty() || s.size() > 11) return false;
        errno = 0;
        char *loppu = nullptr;
        long v = std::strtol(s.c_str(), &loppu, 10);
        // The whole string must be used up: for "12x" strtol stops at index 2 of 3 and the value
        // is refused. Leading blanks and a plus sign pass, since strtol takes them.
        return errno == 0 && loppu == s.c_str() + s.size() && v >= pienin && v <= suurin;
    };
    return {kelpaa, std::to_string(pienin) + ".." + std::to_string(suurin)};
}

tarkistus yksi_naista(std::vector<std::string> sallitut) {
    std::string kuvaus;
    // Commas join the words except before the last, which gets " tai ": three words a, b, c give
    // "a, b tai c", and two give "a tai b".
    for (size_t i = 0; i < sallitut.size(); i++)
        kuvaus += (i == 0 ? "" : i + 1 == sallitut.size() ? " tai " : ", ") + sallitut[i];
    // The check holds its own copy of the list, as it outlives this call. It ignores case but does
    // not change the value, so whoever reads the value must ignore case too.
    auto kelpaa = [sallitut](const std::string &s) {
        for (const std::string &k : sallitut)
            if (pienella(s) == pienella(k)) return true;
        return false;
    };
    return {kelpaa, kuvaus};
}

void lisaa_rivi(rivi r) {
    // An empty section is refused as well, so a row of the file that stands before any section can
    // match no registered name.
    if (!nimeksi_kelpaa(r.osio) || !nimeksi_kelpaa(r.nimi) || etsi({r.osio, r.nimi})) {
        std::fprintf(stderr, "kaarto: rivi [%s] %s ei kelpaa rekisteriin\n", r.osio.c_str(), r.nimi.c_str());
        std::abort();
    }
    taulu().push_back(std::move(r));
}

const std::vector<rivi> &rivit() { return taulu(); }

// Only what came from the file is cleared; values set for this run stay, so aseta_ajoksi may be
// called before or after. Rows must be registered first, or their names are reported as unknown.
void lue() {
    tiedostosta.clear();
    viestit.clear();
    ohitettuja = 0;
    std::string sisalto;
    const int vika = lue_kokonaan(TIEDOSTO, sisalto);
    if (vika == ENOENT) return;  // no extras: the game as it always was
    if (vika == EFBIG) {
        ilmoita("tiedosto on yli " + std::to_string(SUURIN >> 20) + " Mt, lisäasetuksia ei käytetä");
        return;
    }
    if (vika != 0) {
        ilmoita("tiedostoa ei voi lukea, lisäasetuksia ei käytetä");
        return;
    }

    const std::vector<tiedostorivi> rivit_ = jasenna(sisalto);
    std::map<avain, size_t> ensimmainen;  // line number of the row that counts
    for (size_t i = 0; i < rivit_.size(); i++) {
        const tiedostorivi &r = rivit_[i];
        const std::string paikka = "rivi " + std::to_string(i + 1) + ": ";
        if (r.laji == tiedostorivi::RIKKI) {
            ilmoita(paikka + r.vika + " (\"" + lainaus(r.teksti) + "\"), ohitetaan");
            continue;
        }
        if (r.laji != tiedostorivi::ARVO || r.osio_rikki) continue;  // a damaged section line was reported
        const avain a{r.osio, r.nimi};
        auto [kohta, uusi] = ensimmainen.emplace(a, i + 1);
        if (!uusi) {
            ilmoita(paikka + nimen_kuvaus(a) + " toistuu, voimassa on rivin " + std::to_string(kohta->second) +
                    " arvo");
            continue;
        }
        const rivi *tunnettu = etsi(a);
        if (!tunnettu) {
            ilmoita(paikka + "tuntematon asetus " + nimen_kuvaus(a) + ", ohitetaan");
            continue;
        }
        const std::string syy = arvon_vika(*tunnettu, r.arvo);
        if (!syy.empty()) {
            ilmoita(paikka + nimen_kuvaus(a) + ": " + syy + ", ohitetaan");
            continue;
        }
        tiedostosta.emplace(a, r.arvo);
    }
    // Pushed directly, because ilmoita is already at its limit and would only count this line as
    // one more left out.
    if (ohitettuja > 0) {
        viestit.push_back(std::string(TIEDOSTO) + ": ... ja " + std::to_string(ohitettuja) + " muuta huomautusta");
        std::fprintf(stderr, "%s\n", viestit.back().c_str());
    }
}

int luku(const char *osio, const char *nimi, int oletus) {
    const std::string *s = haku(osio, nimi);
    if (!s || s->empty()) return oletus;
    errno = 0;
    char *loppu = nullptr;
    long v = std::strtol(s->c_str(), &loppu, 10);
    // long may be wider than int, so the range is checked before the cast. The row's own range is
    // not checked again here; that was done when the value was stored.
    if (errno != 0 || loppu != s->c_str() + s->size() || v < INT_MIN || v > INT_MAX) return oletus;
    return static_cast<int>(v);
}

std::string teksti(const char *osio, const char *nimi, const char *oletus) {
    const std::string *s = haku(osio, nimi);
    // oletus must not be null when no value is set. Unlike in luku, a stored empty value is
    // returned as it is.
    return s ? *s : std::string(oletus);
}

std::string aseta_ajoksi(const char *osio, const char *nimi, const std::string &arvo) {
    const avain a = avaimeksi(osio, nimi);
    const rivi *r = etsi(a);
    if (!r) return "tuntematon asetus " + nimen_kuvaus(a);
    std::string syy = arvon_vika(*r, arvo);
    // A refused value leaves any earlier one for this run in force.
    if (syy.empty()) ajoksi[a] = arvo;
    return syy;
}

bool kirjoita(const char *osio, const char *nimi, const std::string &arvo) {
    const avain a = avaimeksi(osio, nimi);
    const rivi *r = etsi(a);
    if (!r || !arvon_vika(*r, arvo).empty()) return false;

    std::string vanha;
    const int vika = lue_kokonaan(TIEDOSTO, vanha);
    // With no file the work goes on from empty contents and creates one. After any other failure
    // it must stop, or the new file would replace contents that were not read.
    if (vika != 0 && vika != ENOENT) return false;
    std::vector<tiedostorivi> rivit_ = jasenna(vanha);
    muuta(rivit_, a.first, a.second, arvo);
    const std::string sisalto = kokoa(rivit_);
    // What is written must read back as this value.
    const std::vector<tiedostorivi> tarkistettu = jasenna(sisalto);
    const long i = voimassa(tarkistettu, a.first, a.second);
    // Tested in memory before the disk is touched, so a value that would not survive parsing
    // leaves the old file alone.
    if (i < 0 || tarkistettu[static_cast<size_t>(i)].arvo != arvo) return false;
    if (!kirjoita_tilalle(sisalto)) return false;
    // Updated only after the rename has succeeded. If the same name was also set for this run,
    // haku still returns that value.
    tiedostosta[a] = arvo;
    return true;
}

const std::vector<std::string> &ilmoitukset() { return viestit; }

void unohda() {
    tiedostosta.clear();
    ajoksi.clear();
    viestit.clear();
    ohitettuja = 0;
}

}  // namespace kaarto::lisat
