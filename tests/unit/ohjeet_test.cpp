// The manual page and the README against the registry and the player table:
// every option, every kaarto.cfg name in its own section, every player's keys.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "kiinnike.h"
#include "lisat/komentorivi.h"
#include "lisat/lisat.h"
#include "ohjaimet/valinnat.h"
#include "state/pelaajat.h"

namespace kaarto {
namespace {

std::string lue(const std::string &polku) {
    std::ifstream f(std::string(KAARTO_SOURCE_DIR) + "/" + polku, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The manual page's source as text: the font macros' words joined as the
// alternating macros join them, escapes of the minus undone.
std::string sivun_teksti() {
    std::istringstream rivit(lue("asennus/kaarto.6.in"));
    std::string teksti, rivi;
    while (std::getline(rivit, rivi)) {
        rivi = std::regex_replace(rivi, std::regex(R"(\\-)"), "-");
        if (std::regex_match(rivi, std::regex(R"(\.(BI|IB|BR|RB|IR|RI)\s.*)"))) {
            rivi = std::regex_replace(rivi.substr(4), std::regex(R"(\s+)"), "");
        } else if (std::regex_match(rivi, std::regex(R"(\.(B|I)\s.*)"))) {
            rivi = rivi.substr(3);
        }
        teksti += rivi + "\n";
    }
    return teksti;
}

// Names of a player's rows as the documents write them: pelaaja1_x as pelaajaN_x.
std::string kaikille(const std::string &nimi) { return std::regex_replace(nimi, std::regex("^pelaaja[1-4]"), "pelaajaN"); }

// The text of the section that starts with the line `otsikko`, to the next heading.
std::string osio(const std::string &teksti, const std::string &otsikko) {
    const size_t alku = teksti.find("\n" + otsikko + "\n");
    if (alku == std::string::npos) return "";
    const size_t loppu = teksti.find("\n.S", alku + 1);
    return teksti.substr(alku, loppu == std::string::npos ? std::string::npos : loppu - alku);
}

TEST(Ohjeet, TheManualPageHasEveryOptionAndEveryNameInItsSection) {
    testi::valmistele();
    const std::string sivu = sivun_teksti();
    const std::string valinnat = osio(sivu, ".SH VALINNAT");
    ASSERT_FALSE(valinnat.empty());
    for (const lisat::valitsin &v : lisat::valitsimet())
        EXPECT_NE(valinnat.find("--" + v.nimi + (v.arvo.empty() ? "\n" : "=" + v.arvo)), std::string::npos)
            << "--" << v.nimi;
    for (const lisat::rivi &r : lisat::rivit()) {
        const std::string s = osio(sivu, ".SS [" + r.osio + "]");
        EXPECT_FALSE(s.empty()) << r.osio;
        EXPECT_NE(s.find("\n" + kaikille(r.nimi) + "\n"), std::string::npos) << "[" << r.osio << "] " << r.nimi;
    }
}

TEST(Ohjeet, TheManualPageHasEveryPlayersKeys) {
    const std::string nappaimet = osio(sivun_teksti(), ".SH NÄPPÄIMET");
    ASSERT_FALSE(nappaimet.empty());
    for (int p = 0; p < PELAAJIA_MAX; p++) {
        // The player's paragraph, to the next paragraph macro.
        const std::string otsikko = "\nPelaaja " + std::to_string(p + 1) + "\n";
        const size_t alku = nappaimet.find(otsikko);
        ASSERT_NE(alku, std::string::npos) << otsikko;
        const size_t loppu = nappaimet.find("\n.", alku + otsikko.size());
        const std::string kappale = nappaimet.substr(alku, loppu - alku);
        const pelaajatiedot &t = pelaajat[p];
        for (int k : {t.kaanna_miinus, t.kaanna_plus, t.tuli_paalle, t.tuli_pois}) {
            const std::string nimi = nappaimen_nimi(k);
            EXPECT_TRUE(std::regex_search(kappale, std::regex("(^|[^A-Z0-9_])" + nimi + "($|[^A-Z0-9_])")))
                << "player " << p + 1 << ": " << nimi << " in\n" << kappale;
        }
    }
}

TEST(Ohjeet, TheReadmeHasEveryOptionAndEveryName) {
    testi::valmistele();
    const std::string readme = lue("README.md");
    for (const lisat::valitsin &v : lisat::valitsimet())
        EXPECT_NE(readme.find("`--" + v.nimi), std::string::npos) << "--" << v.nimi;
    for (const lisat::rivi &r : lisat::rivit()) {
        EXPECT_NE(readme.find("`[" + r.osio + "]`"), std::string::npos) << r.osio;
        const std::string nimi = kaikille(r.nimi);
        EXPECT_TRUE(readme.find("`" + nimi + "`") != std::string::npos ||
                    readme.find("`" + r.nimi + "`") != std::string::npos)
            << "[" << r.osio << "] " << r.nimi;
    }
}

}  // namespace
}  // namespace kaarto
