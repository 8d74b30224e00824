// The players' control choices and the names of section [ohjaimet].
#include "ohjaimet/valinnat.h"

#include <allegro.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/ohjain.h"
#include "state/pelaajat.h"

namespace kaarto {

// Must stay above alussa: objects in one file are initialized in order, so the defaults written by
// its constructor are not overwritten by this array's own initialization.
ohjainvalinta pelaajan_ohjaimet[PELAAJIA_MAX];

namespace {

// The defaults hold from the start, for every user of the switches.
struct oletuksin {
    oletuksin() { oletusohjaimet(); }
} alussa;

struct nappainnimi {
    const char *nimi;
    int nappain;
};

// Allegro's key constants by their names, without "KEY_".
const nappainnimi nappaimet[] = {
    {"A", KEY_A}, {"B", KEY_B}, {"C", KEY_C}, {"D", KEY_D}, {"E", KEY_E}, {"F", KEY_F}, {"G", KEY_G},
    {"H", KEY_H}, {"I", KEY_I}, {"J", KEY_J}, {"K", KEY_K}, {"L", KEY_L}, {"M", KEY_M}, {"N", KEY_N},
    {"O", KEY_O}, {"P", KEY_P}, {"Q", KEY_Q}, {"R", KEY_R}, {"S", KEY_S}, {"T", KEY_T}, {"U", KEY_U},
    {"V", KEY_V}, {"W", KEY_W}, {"X", KEY_X}, {"Y", KEY_Y}, {"Z", KEY_Z}, {"0", KEY_0}, {"1", KEY_1},
    {"2", KEY_2}, {"3", KEY_3}, {"4", KEY_4}, {"5", KEY_5}, {"6", KEY_6}, {"7", KEY_7}, {"8", KEY_8},
    {"9", KEY_9}, {"0_PAD", KEY_0_PAD}, {"1_PAD", KEY_1_PAD}, {"2_PAD", KEY_2_PAD}, {"3_PAD", KEY_3_PAD},
    {"4_PAD", KEY_4_PAD}, {"5_PAD", KEY_5_PAD}, {"6_PAD", KEY_6_PAD}, {"7_PAD", KEY_7_PAD},
    {"8_PAD", KEY_8_PAD}, {"9_PAD", KEY_9_PAD}, {"F1", KEY_F1}, {"F2", KEY_F2}, {"F3", KEY_F3},
    {"F4", KEY_F4}, {"F5", KEY_F5}, {"F6", KEY_F6}, {"F7", KEY_F7}, {"F8", KEY_F8}, {"F9", KEY_F9},
    {"F10", KEY_F10}, {"F11", KEY_F11}, {"F12", KEY_F12}, {"ESC", KEY_ESC}, {"TILDE", KEY_TILDE},
    {"MINUS", KEY_MINUS}, {"EQUALS", KEY_EQUALS}, {"BACKSPACE", KEY_BACKSPACE}, {"TAB", KEY_TAB},
    {"OPENBRACE", KEY_OPENBRACE}, {"CLOSEBRACE", KEY_CLOSEBRACE}, {"ENTER", KEY_ENTER}, {"COLON", KEY_COLON},
    {"QUOTE", KEY_QUOTE}, {"BACKSLASH", KEY_BACKSLASH}, {"BACKSLASH2", KEY_BACKSLASH2}, {"COMMA", KEY_COMMA},
    {"STOP", KEY_STOP}, {"SLASH", KEY_SLASH}, {"SPACE", KEY_SPACE}, {"INSERT", KEY_INSERT}, {"DEL", KEY_DEL},
    {"HOME", KEY_HOME}, {"END", KEY_END}, {"PGUP", KEY_PGUP}, {"PGDN", KEY_PGDN}, {"LEFT", KEY_LEFT},
    {"RIGHT", KEY_RIGHT}, {"UP", KEY_UP}, {"DOWN", KEY_DOWN}, {"SLASH_PAD", KEY_SLASH_PAD},
    {"ASTERISK", KEY_ASTERISK}, {"MINUS_PAD", KEY_MINUS_PAD}, {"PLUS_PAD", KEY_PLUS_PAD},
    {"DEL_PAD", KEY_DEL_PAD}, {"ENTER_PAD", KEY_ENTER_PAD}, {"PRTSCR", KEY_PRTSCR}, {"PAUSE", KEY_PAUSE},
    {"ABNT_C1", KEY_ABNT_C1}, {"YEN", KEY_YEN}, {"KANA", KEY_KANA}, {"CONVERT", KEY_CONVERT},
    {"NOCONVERT", KEY_NOCONVERT}, {"AT", KEY_AT}, {"CIRCUMFLEX", KEY_CIRCUMFLEX}, {"COLON2", KEY_COLON2},
    {"KANJI", KEY_KANJI}, {"EQUALS_PAD", KEY_EQUALS_PAD}, {"BACKQUOTE", KEY_BACKQUOTE},
    {"SEMICOLON", KEY_SEMICOLON}, {"COMMAND", KEY_COMMAND}, {"LSHIFT", KEY_LSHIFT}, {"RSHIFT", KEY_RSHIFT},
    {"LCONTROL", KEY_LCONTROL}, {"RCONTROL", KEY_RCONTROL}, {"ALT", KEY_ALT}, {"ALTGR", KEY_ALTGR},
    {"LWIN", KEY_LWIN}, {"RWIN", KEY_RWIN}, {"MENU", KEY_MENU}, {"SCRLOCK", KEY_SCRLOCK},
    {"NUMLOCK", KEY_NUMLOCK}, {"CAPSLOCK", KEY_CAPSLOCK},
};

// Keys the match reads for itself: a player's key there would end the match
// or save a snapshot at every turn.
bool ottelun_oma(int nappain) { return nappain == KEY_ESC || nappain == KEY_0 || nappain == KEY_F1; }

// The names of one player's rows, in the order of the switches.
const char *const NAPPAINKENTAT[KYTKIMIA] = {"vastapaivaan", "myotapaivaan", "tuli_paalle", "tuli_pois"};

// Builds the rows of every player, with names such as "pelaaja1_vastapaivaan". The switch number
// stored in a key row is also its index in the player's nappain array, so NAPPAINKENTAT must keep
// the order of the switch constants.
std::vector<ohjainnimi> tee_nimet() {
    std::vector<ohjainnimi> nimet;
    for (int p = 0; p < PELAAJIA_MAX; p++) {
        const std::string alku = "pelaaja" + std::to_string(p + 1) + "_";
        for (int s = 0; s < KYTKIMIA; s++) nimet.push_back({alku + NAPPAINKENTAT[s], p, ohjainkentta::NAPPAIN, s});
        // A gamepad row belongs to no switch; its 0 is only a filler that the code handling this
        // kind does not read.
        nimet.push_back({alku + "peliohjain", p, ohjainkentta::PELIOHJAIN, 0});
        nimet.push_back({alku + "nappi_paalle", p, ohjainkentta::NAPPI, TULI_PAALLE});
        nimet.push_back({alku + "nappi_pois", p, ohjainkentta::NAPPI, TULI_POIS});
    }
    return nimet;
}

// The table is made on the first call and not changed after it, so references to its rows stay
// valid while the program runs.
const std::vector<ohjainnimi> &nimitaulu() {
    static const std::vector<ohjainnimi> taulu = tee_nimet();
    return taulu;
}

// A whole decimal number from lo to hi, or -1.
int luku_valilta(const std::string &arvo, int lo, int hi) {
    // Three digits at most keep atoi far from overflow. A sign or a space is refused as a
    // non-digit, while leading zeros pass: "007" gives 7.
    if (arvo.empty() || arvo.size() > 3) return -1;
    for (char c : arvo)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    int n = std::atoi(arvo.c_str());
    return n >= lo && n <= hi ? n : -1;
}

// The one conversion behind both ohjainarvo_kelpaa() and aseta_ohjain(), so a value that passes
// the check can also be set. A negative result means refused; 0 is a proper value, as a gamepad
// row uses it for no gamepad.
int arvo_luvuksi(ohjainkentta kentta, const std::string &arvo) {
    switch (kentta) {
        case ohjainkentta::NAPPAIN: return nappain_nimesta(arvo);
        case ohjainkentta::PELIOHJAIN: return luku_valilta(arvo, 0, platform::OHJAIMIA_MAX);
        case ohjainkentta::NAPPI: return luku_valilta(arvo, 1, platform::NAPPEJA_MAX);
    }
    return -1;
}

}  // namespace

void oletusohjaimet() {
    for (int p = 0; p < PELAAJIA_MAX; p++) {
        const pelaajatiedot &t = pelaajat[p];
        // The keys must stand in the order of the switch constants that index them. Gamepads are
        // numbered from 1 here, so player index 0 gets pad 1, and tayta_kytkimet() takes the 1 off
        // again.
        pelaajan_ohjaimet[p] = {{t.kaanna_miinus, t.kaanna_plus, t.tuli_paalle, t.tuli_pois}, p + 1, 1, 2};
    }
}

// Gives the key constant for a name in upper or lower case, or -1 both for an unknown name and for
// a key the match keeps to itself. For example "key_left" becomes "KEY_LEFT", then "LEFT", and
// matches. "0" is refused but "0_PAD" is accepted, since they are different keys.
int nappain_nimesta(const std::string &nimi) {
    std::string iso;
    // toupper is undefined for negative values other than EOF, which a plain char of a non-ASCII
    // letter may be; hence the cast.
    for (char c : nimi) iso += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The prefix is taken off after the change to capitals, so "key_" goes as well. A name shorter
    // than four characters just compares unequal.
    if (iso.compare(0, 4, "KEY_") == 0) iso.erase(0, 4);
    for (const nappainnimi &n : nappaimet)
        if (iso == n.nimi) return ottelun_oma(n.nappain) ? -1 : n.nappain;
    return -1;
}

// The reverse of nappain_nimesta(), but without its refusal: the match's own keys get their names
// too. The text is a constant that the caller must not free, and an unlisted key gives an empty
// one.
const char *nappaimen_nimi(int nappain) {
    for (const nappainnimi &n : nappaimet)
        if (n.nappain == nappain) return n.nimi;
    return "";
}

const std::vector<ohjainnimi> &ohjainnimet() { return nimitaulu(); }

bool ohjainarvo_kelpaa(ohjainkentta kentta, const std::string &arvo) { return arvo_luvuksi(kentta, arvo) >= 0; }

std::string ohjainarvon_sallitut(ohjainkentta kentta) {
    switch (kentta) {
        case ohjainkentta::NAPPAIN: return "näppäimen nimi, esim. LEFT tai KEY_LEFT; ei ESC, 0 eikä F1";
        case ohjainkentta::PELIOHJAIN: return "0.." + std::to_string(platform::OHJAIMIA_MAX) + ", 0 = ei peliohjainta";
        case ohjainkentta::NAPPI: return "1.." + std::to_string(platform::NAPPEJA_MAX);
    }
    return "";
}

std::string ohjainnimen_kuvaus(const ohjainnimi &n) {
    // Indexed by the switch number, so the order must match NAPPAINKENTAT.
    static const char *const KYTKIN[KYTKIMIA] = {"kääntää vastapäivään", "kääntää myötäpäivään",
                                                 "laittaa tulen päälle", "ottaa tulen pois"};
    const std::string pelaaja = "pelaajan " + std::to_string(n.pelaaja + 1) + " ";
    switch (n.kentta) {
        case ohjainkentta::NAPPAIN: return pelaaja + "näppäin, joka " + KYTKIN[n.kytkin];
        case ohjainkentta::PELIOHJAIN:
            return pelaaja + "peliohjain 1.." + std::to_string(platform::OHJAIMIA_MAX) + ", 0 = ei mitään";
        case ohjainkentta::NAPPI: return pelaaja + "peliohjaimen nappi, joka " + KYTKIN[n.kytkin];
    }
    return "";
}

// Sets one choice by its row name, which must match exactly, case included, unlike a key's name.
// Returns false for an unknown name or a refused value.
bool aseta_ohjain(const std::string &nimi, const std::string &arvo) {
    for (const ohjainnimi &n : nimitaulu()) {
        if (n.nimi != nimi) continue;
        const int v = arvo_luvuksi(n.kentta, arvo);
        // Checked before anything is written, so a refused value leaves the earlier choice in
        // force.
        if (v < 0) return false;
        ohjainvalinta &o = pelaajan_ohjaimet[n.pelaaja];
        switch (n.kentta) {
            case ohjainkentta::NAPPAIN: o.nappain[n.kytkin] = v; break;
            case ohjainkentta::PELIOHJAIN: o.peliohjain = v; break;
            // The conditional picks the field itself, not a copy, so the assignment lands in it.
            // tee_nimet() makes button rows only for the two fire switches, so whatever is not
            // TULI_PAALLE is TULI_POIS.
            case ohjainkentta::NAPPI: (n.kytkin == TULI_PAALLE ? o.nappi_paalle : o.nappi_pois) = v; break;
        }
        return true;
    }
    return false;
}

}  // namespace kaarto
