/*
 * Writes the live match state out as text and reduces a picture to one number, so that two runs
 * can be compared. The text is built piece by piece from the state's globals, in a fixed order and
 * with a label on each group. Smoke, clouds and the random generator are left out, so equal lines
 * do not prove equal states as tilan_tiiviste() would. Neither function changes the match.
 */
#include "match/tilannerivi.h"

#include <cstdio>

#include "state/state.h"

namespace kaarto {

std::string tilannerivi() {
    std::string s;
    char t[160];
    // Each call's formatted text must fit in 159 characters, as snprintf cuts off the rest; split
    // a longer group over several calls.
    auto lisaa = [&](const char *muoto, auto... arvot) {
        std::snprintf(t, sizeof t, muoto, arvot...);
        s += t;
    };
    const char kirjain[4] = {'a', 'b', 'c', 'd'};
    for (int i = 0; i < 4; i++) {
        const pelaaja &k = kone[i];
        const char r = kirjain[i];
        lisaa(" %c.nopeus=%.17g %c.nopeusaset=%d %c.energia=%d %c.perusenergia=%d", r, k.nopeus, r, k.nopeusaset, r,
              k.energia, r, k.perusenergia);
        lisaa(" %c.kaantyvyys=%d %c.peruskaantyvyys=%d %c.muoto=%d %c.konetyyppi=%d", r, k.kaantyvyys, r,
              k.peruskaantyvyys, r, k.muoto, r, k.konetyyppi);
        lisaa(" %c.kantomatka=%d %c.peruskantomatka=%d %c.hajonta=%d %c.jakopisteet=%d", r, k.kantomatka, r,
              k.peruskantomatka, r, k.hajonta, r, k.jakopisteet);
        lisaa(" %c.paikkax=%.17g %c.paikkay=%.17g %c.suunta=%d", r, k.paikkax, r, k.paikkay, r, k.suunta);
        lisaa(" %c.ammusnopeus=%d %c.ammuspaikka=%d %c.lentaa=%d %c.perusnopeus=%d", r, k.ammusnopeus, r,
              k.ammuspaikka, r, k.lentaa, r, k.perusnopeus);
        lisaa(" %c.hyppyx=%d %c.hyppyy=%d %c.lentajaelossa=%d %c.tulitauko=%d", r, k.hyppyx, r, k.hyppyy, r,
              k.lentajaelossa, r, k.tulitauko);
        lisaa(" %c.bonusaika=%d %c.pistemaara=%d %c.pudotettu=%d", r, k.bonusaika, r, k.pistemaara, r,
              k.pudotettu);
    }
    for (int i = 0; i < 4; i++) {
        const char r = kirjain[i];
        // In "%campuu" the conversion is %c alone, so the first player's field reads "aampuu=".
        lisaa(" hyp%c=%d hs%c=%d hv%c=%d soit%c=%d %campuu=%d", r, hyp[i], r, hs[i], r, hv[i], r, soit[i], r,
              ampuu[i]);
    }
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < AMMUKSIA; j++) {
            const ammus &m = ammukset[i][j];
            lisaa(" ammukset%c[%d]=%d,%.17g,%.17g,%d,%d", kirjain[i], j, m.suunta, m.paikkax, m.paikkay, m.kaytossa,
                  m.ika);
        }
    lisaa(" o=%d,%d,%d,%d,%d,%d,%d bonussuunta=%d kunpeliloppuu=%d", o[1], o[2], o[3], o[4], o[5], o[6], o[7],
          bonussuunta, kunpeliloppuu);
    return s;
}

std::uint32_t kuvan_crc(BITMAP *bmp) {
    static std::uint32_t taulu[256];
    // Entry 1 is nonzero once the table is built, while entry 0 stays 0 even then and could not
    // serve as the mark.
    if (!taulu[1])
        for (std::uint32_t i = 0; i < 256; i++) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            taulu[i] = c;
        }
    std::uint32_t c = 0xFFFFFFFFu;
    // Only the w pixels of each row count, and the size is not mixed in.
    for (int yy = 0; yy < bmp->h; yy++)
        for (int xx = 0; xx < bmp->w; xx++) c = taulu[(c ^ bmp->line[yy][xx]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace kaarto
