// Reading an address to join, as the command line and the network screen give it.
#include <string>

#include "verkko/kuljetus.h"

namespace kaarto::verkko {

namespace {

bool lue_portti(const std::string &s, std::uint16_t &portti) {
    // Five digits at most keep v under 100000, so the sum cannot overflow before the range check.
    // Leading zeros count as digits: "00080" is 80, "000080" is refused.
    if (s.empty() || s.size() > 5) return false;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > 65535) return false;
    portti = static_cast<std::uint16_t>(v);
    return true;
}

}  // namespace

// Both results are written only at the end, so a refused text leaves the caller's `osoite` and
// `portti` as they were.
bool lue_osoite(const std::string &teksti, std::string &osoite, std::uint16_t &portti, std::string &virhe) {
    // Comes first because the messages further down quote the text: by then it is printable ASCII
    // without spaces.
    for (unsigned char c : teksti)
        if (c <= 0x20 || c >= 0x7f) {
            virhe = "Osoitteessa on merkkejä, jotka eivät käy osoitteeseen.";
            return false;
        }
    std::string isanta = teksti, p;
    if (!teksti.empty() && teksti[0] == '[') {
        std::size_t loppu = teksti.find(']');
        // Refuses a missing "]", anything but a colon after it, and a colon with nothing behind
        // it, as in "[::1]:".
        if (loppu == std::string::npos || (loppu + 1 < teksti.size() && teksti[loppu + 1] != ':') ||
            loppu + 2 == teksti.size()) {
            virhe = "Osoite " + teksti + " ei kelpaa: muoto on [osoite]:portti.";
            return false;
        }
        isanta = teksti.substr(1, loppu - 1);
        // In "[::1]:5000" the bracket is at 4, so the host is the three characters from 1 and the
        // port starts at 6.
        if (loppu + 1 < teksti.size()) p = teksti.substr(loppu + 2);
    } else {
        std::size_t k = teksti.find(':');
        // Two colons or more: an IPv6 address without a port.
        if (k != std::string::npos && teksti.find(':', k + 1) == std::string::npos) {
            isanta = teksti.substr(0, k);
            p = teksti.substr(k + 1);
            if (p.empty()) {
                virhe = "Osoitteen " + teksti + " perästä puuttuu portti.";
                return false;
            }
        }
    }
    // Reached by an empty text, by ":5000" and by "[]".
    if (isanta.empty()) {
        virhe = "Osoite puuttuu.";
        return false;
    }
    std::uint16_t uusi = portti;
    if (!p.empty() && !lue_portti(p, uusi)) {
        virhe = "Portti " + p + " ei kelpaa: portti on luku 1-65535.";
        return false;
    }
    osoite = isanta;
    portti = uusi;
    return true;
}

}  // namespace kaarto::verkko
