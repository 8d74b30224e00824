/*
 * Splits the text of a settings file into rows, joins rows back into text, and sets one value
 * among them. jasenna cuts the text at line ends and hands each row to luokittele, which carries
 * the current section from row to row in two variables that jasenna owns. voimassa searches the
 * finished rows, and muuta asks it whether to replace a row or insert one. kokoa joins each row's
 * text and line end, so an unchanged row comes out byte for byte as read.
 */
#include "lisat/jasennin.h"

namespace kaarto::lisat {

namespace {

bool reuna(char c) { return c == ' ' || c == '\t'; }

std::string ilman_reunoja(const std::string &s) {
    std::size_t a = 0, b = s.size();
    while (a < b && reuna(s[a])) a++;
    while (b > a && reuna(s[b - 1])) b--;
    return s.substr(a, b - a);
}

// osio and osio_rikki are read and updated here, so rows must be passed in file order.
void luokittele(tiedostorivi &r, std::string &osio, bool &osio_rikki) {
    const std::string t = ilman_reunoja(r.teksti);
    r.osio = osio;
    r.osio_rikki = osio_rikki;
    if (t.empty() || t[0] == '#') return;
    if (t[0] == '[') {
        r.otsikko = true;
        const std::size_t loppu = t.find(']');
        const std::string nimi = loppu == std::string::npos ? "" : ilman_reunoja(t.substr(1, loppu - 1));
        const std::string jalkeen = loppu == std::string::npos ? "" : ilman_reunoja(t.substr(loppu + 1));
        // Counts as damaged until the checks below have passed; just the last branch makes it a
        // section.
        r.laji = tiedostorivi::RIKKI;
        if (loppu == std::string::npos)
            r.vika = "osion nimeltä puuttuu ]";
        else if (nimi.empty())
            r.vika = "osion nimi puuttuu";
        else if (!jalkeen.empty() && jalkeen[0] != '#')
            r.vika = "osion ]-merkin jälkeen on tekstiä";
        else
            r.laji = tiedostorivi::OSIO;
        // The flag is needed beside the name: a good "[[a]" and a damaged "[a" both leave "[a" in
        // osio.
        osio = r.laji == tiedostorivi::OSIO ? pienella(nimi) : t;
        osio_rikki = r.laji != tiedostorivi::OSIO;
        r.osio = osio;
        r.osio_rikki = osio_rikki;
        return;
    }
    const std::size_t yhtasuuri = t.find('=');
    const std::string nimi = yhtasuuri == std::string::npos ? "" : ilman_reunoja(t.substr(0, yhtasuuri));
    if (nimi.empty()) {
        r.laji = tiedostorivi::RIKKI;
        r.vika = yhtasuuri == std::string::npos ? "rivi ei ole muotoa nimi = arvo" : "nimi puuttuu";
        return;
    }
    r.laji = tiedostorivi::ARVO;
    r.nimi = pienella(nimi);
    // With nothing after the '=', substr starts at the end of t and gives an empty value; the row
    // is still an ARVO.
    r.arvo = ilman_reunoja(t.substr(yhtasuuri + 1));
}

}  // namespace

std::string pienella(std::string s) {
    for (char &c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::vector<tiedostorivi> jasenna(const std::string &s) {
    std::vector<tiedostorivi> rivit;
    std::string osio;
    bool osio_rikki = false;
    std::size_t alku = 0;
    // Each pass moves alku forward, so the loop ends. "a\n" gives one row, with no empty row after
    // it.
    while (alku < s.size()) {
        const std::size_t nl = s.find('\n', alku);
        tiedostorivi r;
        if (nl == std::string::npos) {
            r.teksti = s.substr(alku);
            alku = s.size();
        } else {
            r.teksti = s.substr(alku, nl - alku);
            r.loppu = "\n";
            alku = nl + 1;
        }
        // Takes one '\r' at most: "a\r\r\n" leaves "a\r" as the text and "\r\n" as the line end.
        if (!r.teksti.empty() && r.teksti.back() == '\r') {
            r.teksti.pop_back();
            r.loppu = "\r" + r.loppu;
        }
        luokittele(r, osio, osio_rikki);
        rivit.push_back(std::move(r));
    }
    return rivit;
}

std::string kokoa(const std::vector<tiedostorivi> &rivit) {
    std::string s;
    for (const tiedostorivi &r : rivit) s += r.teksti + r.loppu;
    return s;
}

// Compares exactly against names lowered by luokittele, so a name with a capital A-Z is not found.
long voimassa(const std::vector<tiedostorivi> &rivit, const std::string &osio, const std::string &nimi) {
    for (std::size_t i = 0; i < rivit.size(); i++) {
        const tiedostorivi &r = rivit[i];
        if (r.laji == tiedostorivi::ARVO && !r.osio_rikki && r.osio == osio && r.nimi == nimi)
            return static_cast<long>(i);
    }
    return -1;
}

bool arvo_kirjoitettavissa(const std::string &arvo) {
    // The cast matters where char is signed: the bytes of "ä" would be negative and count as
    // control bytes.
    for (char c : arvo)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return arvo.empty() || (!reuna(arvo.front()) && !reuna(arvo.back()));
}

void muuta(std::vector<tiedostorivi> &rivit, const std::string &osio, const std::string &nimi,
           const std::string &arvo) {
    tiedostorivi uusi;
    uusi.laji = tiedostorivi::ARVO;
    uusi.teksti = nimi + " = " + arvo;
    uusi.osio = osio;
    uusi.nimi = nimi;
    uusi.arvo = arvo;

    const long i = voimassa(rivit, osio, nimi);
    if (i >= 0) {
        // The new row takes over the old line end, so a "\r\n" file keeps its style; the old
        // spacing around '=' is lost.
        uusi.loppu = rivit[static_cast<std::size_t>(i)].loppu;
        rivit[static_cast<std::size_t>(i)] = uusi;
        return;
    }
    // After the last row of the first such section (comments after it
    // belong to what follows); rows of no section before the first section.
    long kohta = -1;
    // For the empty section kohta stays -1, so the scan below starts at row 0.
    bool loytyi = osio.empty();
    for (std::size_t j = 0; j < rivit.size() && !loytyi; j++)
        if (rivit[j].laji == tiedostorivi::OSIO && rivit[j].osio == osio) loytyi = true, kohta = static_cast<long>(j);
    if (loytyi)
        for (std::size_t j = static_cast<std::size_t>(kohta + 1); j < rivit.size() && !rivit[j].otsikko; j++)
            if (rivit[j].laji != tiedostorivi::KOMMENTTI) kohta = static_cast<long>(j);
    std::vector<tiedostorivi> lisays;
    std::size_t paikka;
    if (loytyi) {
        paikka = static_cast<std::size_t>(kohta + 1);
    } else {
        paikka = rivit.size();
        // The default row is an empty comment: a blank line before the new section, unless the
        // file already ends in one.
        if (!rivit.empty() && !ilman_reunoja(rivit.back().teksti).empty()) lisays.push_back({});
        tiedostorivi otsikko;
        otsikko.laji = tiedostorivi::OSIO;
        otsikko.otsikko = true;
        otsikko.teksti = "[" + osio + "]";
        otsikko.osio = osio;
        lisays.push_back(otsikko);
    }
    lisays.push_back(uusi);
    for (tiedostorivi &r : lisays) r.loppu = "\n";
    // A line before it without its end gets one; a lone "\r" becomes "\r\n".
    if (paikka > 0 && (rivit[paikka - 1].loppu.empty() || rivit[paikka - 1].loppu.back() != '\n'))
        rivit[paikka - 1].loppu += "\n";
    for (tiedostorivi &r : lisays) r.osio = osio;
    rivit.insert(rivit.begin() + static_cast<long>(paikka), lisays.begin(), lisays.end());
}

}  // namespace kaarto::lisat
