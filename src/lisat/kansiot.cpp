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

#include "lisat/nakyva.h"

namespace kaarto::lisat {

// The data folder relative to the binary's folder, and the same folder as an
// absolute path for when the binary cannot tell where it is (CMake sets both
// from the install layout).
#ifndef KAARTO_DATA_SUHTEESSA
#define KAARTO_DATA_SUHTEESSA "../share/kaarto"
#endif
#ifndef KAARTO_DATAKANSIO
#define KAARTO_DATAKANSIO "/usr/local/share/kaarto"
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

std::string asennettu_datakansio(const std::string &ohjelma) {
    std::string kansio =
        ohjelma.empty() ? KAARTO_DATAKANSIO : kansio_ilman_nimea(ohjelma) + "/" + KAARTO_DATA_SUHTEESSA;
    if (!tiedosto_on(kansio + "/sk.dat")) return "";
    char oikea[PATH_MAX];
    return realpath(kansio.c_str(), oikea) ? std::string(oikea) : kansio;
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
    k.data = asennettu_datakansio(ohjelma);
    if (tiedosto_on("sk.dat")) {
        // Everything here, as always; but the installed data folder itself is
        // no place for the player's files.
        char tassa[PATH_MAX];
        if (k.data.empty() || !getcwd(tassa, sizeof tassa) || k.data != tassa) return {};
    }
    // Not installed either: stay, and the missing sk.dat is reported as always.
    if (k.data.empty() || kansio_annettu) return k;
    k.oma = oma_kansio(xdg_data_home, home);  // empty without a home folder: an error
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
