// Choosing, making and entering the game's folders.
#include "lisat/kansiot.h"

#include <allegro.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "lisat/nakyva.h"

namespace kaarto::lisat {

// The data folder relative to the binary's folder (CMake sets it from the
// install layout). No prefix is compiled in: installing anywhere changes
// nothing in the build.
#ifndef KAARTO_DATA_SUHTEESSA
#define KAARTO_DATA_SUHTEESSA "../share/kaarto"
#endif

namespace {

kansiot kaytossa;

bool tiedosto_on(const std::string &polku) {
    struct stat st;
    return stat(polku.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool kansio_on(const std::string &polku) {
    struct stat st;
    return stat(polku.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string kansio_ilman_nimea(const std::string &polku) {
    size_t i = polku.rfind('/');
    if (i == std::string::npos) return ".";
    return i == 0 ? "/" : polku.substr(0, i);
}

std::string ohjelman_polku() {
    char p[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", p, sizeof p - 1);
    if (n <= 0) return "";
    p[n] = '\0';
    return p;
}

}  // namespace

// The real path; of a folder that is not there, the real path of what is,
// with the rest tidied (no "..").
std::string oikea_polku(const std::string &polku) {
    std::error_code virhe;
    const std::filesystem::path p = std::filesystem::weakly_canonical(polku, virhe);
    return virhe ? polku : p.string();
}

std::string asennettu_datakansio(const std::string &ohjelma) {
    if (ohjelma.empty()) return "";
    return oikea_polku(kansio_ilman_nimea(ohjelma) + "/" + KAARTO_DATA_SUHTEESSA);
}

std::string oma_kansio(const char *xdg_data_home, const char *home) {
    // The XDG base directory rules: a relative $XDG_DATA_HOME is to be ignored.
    if (xdg_data_home && xdg_data_home[0] == '/') return std::string(xdg_data_home) + "/kaarto";
    if (home && home[0] == '/') return std::string(home) + "/.local/share/kaarto";
    return "";
}

kansiot valitse_kansiot(const std::string &ohjelma, bool kansio_annettu, const char *xdg_data_home,
                        const char *home) {
    kansiot k;
    char tassa[PATH_MAX];
    const std::string nyt = getcwd(tassa, sizeof tassa) ? tassa : ".";
    const std::string asennettu = asennettu_datakansio(ohjelma);
    const auto loytyy = [&k](const std::string &kansio) {
        k.etsitty.push_back(kansio);
        return tiedosto_on(kansio + "/sk.dat");
    };
    // Everything here, as always; but the installed data folder itself is no
    // place for the player's files.
    if (loytyy(nyt) && nyt != asennettu) return k;
    // The build's run folder: its data, and without --kansio its folder to play in.
    const std::string oma = ohjelma.empty() ? "" : oikea_polku(kansio_ilman_nimea(ohjelma));
    if (!oma.empty() && oma != nyt && oma != asennettu && loytyy(oma)) {
        k.data = oma;
        if (!kansio_annettu) k.oma = oma;
        return k;
    }
    // Installed: its data, and the player's own folder. Found nowhere: stay,
    // and the missing sk.dat is reported with the folders looked in.
    if (asennettu.empty() || (asennettu != nyt && !loytyy(asennettu))) return k;
    k.data = asennettu;
    if (!kansio_annettu) k.oma = oma_kansio(xdg_data_home, home);  // empty without a home folder: an error
    return k;
}

std::string tee_kansio(const std::string &polku) {
    if (polku.empty()) return "tyhjä kansion nimi";
    for (size_t i = 1; i <= polku.size(); i++) {
        if (i < polku.size() && polku[i] != '/') continue;
        std::string osa = polku.substr(0, i);
        if (mkdir(osa.c_str(), 0755) != 0 && errno != EEXIST)
            return "\"" + lainaus(osa, POLKU) + "\": " + std::strerror(errno);
        if (!kansio_on(osa)) return "\"" + lainaus(osa, POLKU) + "\" ei ole kansio";
    }
    return "";
}

std::string ota_kansiot_kayttoon(bool kansio_annettu) {
    const char *home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd *pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    kansiot k = valitse_kansiot(ohjelman_polku(), kansio_annettu, std::getenv("XDG_DATA_HOME"), home);
    if (!k.data.empty() && !kansio_annettu && k.oma.empty())
        return "omaa kansiota ei löydy: aseta HOME tai XDG_DATA_HOME, tai käytä --kansio";
    if (!k.oma.empty()) {
        std::string syy = tee_kansio(k.oma);
        if (!syy.empty()) return "asetusten kansiota \"" + lainaus(k.oma, POLKU) + "\" ei voi tehdä (" + syy + ")";
        if (chdir(k.oma.c_str()) != 0)
            return "kansioon \"" + lainaus(k.oma, POLKU) + "\" ei voi siirtyä: " + std::strerror(errno);
    }
    kaytossa = k;
    return "";
}

std::string etsityt_kansiot() {
    std::string s;
    for (const std::string &kansio : kaytossa.etsitty)
        s += (s.empty() ? "\"" : ", \"") + lainaus(kansio, POLKU) + "\"";
    return s;
}

std::string datatiedosto(const char *nimi) {
    return kaytossa.data.empty() ? std::string(nimi) : kaytossa.data + "/" + nimi;
}

void kerro_soittimet() {
    if (kaytossa.data.empty()) return;
    std::string soittimet = datatiedosto("patches.dat");
    if (!tiedosto_on(soittimet)) return;
    static std::string ohitus;
    ohitus = "[sound]\npatches = " + soittimet + "\n";
    override_config_data(ohitus.c_str(), static_cast<int>(ohitus.size()));
}

void aseta_kansiot(const kansiot &k) { kaytossa = k; }

}  // namespace kaarto::lisat
