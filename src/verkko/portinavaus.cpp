// Port mapping on a home router through miniupnpc and libnatpmp (see portinavaus.h).
#include "verkko/portinavaus.h"

#include <arpa/inet.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <natpmp.h>
#include <sys/select.h>

#include <chrono>
#include <cstring>

namespace kaarto::verkko {

namespace {

constexpr int NATPMP_KESTO_S = 7200;  // the router forgets it by itself if the game never closes it
const char *const UPNP_KESTO = "7200";
constexpr int VAIN_PYSYVIA = 725;     // UPnP: the router takes only permanent mappings

// A router's words are outside text: only an address's own characters pass.
std::string osoitteeksi(const char *s) {
    std::string t;
    // One foreign character voids the whole address instead of being skipped, since a partly
    // copied address would be a wrong one. The caller then sees an empty string and leaves the
    // address out of its message.
    for (std::size_t i = 0; s[i] && i < 64; i++) {
        char c = s[i];
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '.' || c == ':') t += c;
        else return {};
    }
    return t;
}

}  // namespace

struct portinavaaja::sisus {
    reitittimen_haku haku;
    portin_avaus tila;
    std::uint16_t portti = 0;
    // UPnP, while a mapping is open through it.
    bool upnp_auki = false;
    // Holds strings the library allocated. They are needed until the mapping is deleted, so
    // sulje() frees them, while upnp() frees them itself on its failure paths.
    UPNPUrls urls{};
    IGDdatas data{};
    // NAT-PMP, likewise.
    bool natpmp_auki = false;
    // Kept so that sulje() turns to the same router that made the mapping. It is 0 when the
    // library picked the default gateway itself.
    in_addr_t natpmp_reititin = 0;
    bool natpmp_pakotettu = false;

    // Both ways keep one contract: true leaves a mapping open with its flag set, false leaves
    // nothing held and the reason in `miksi`.
    bool upnp(std::string &miksi);
    bool natpmp(std::string &miksi);
    // One NAT-PMP answer within the time left; false on none or an error.
    bool natpmp_vastaus(natpmp_t &n, natpmpresp_t &r, std::chrono::steady_clock::time_point loppu);
};

bool portinavaaja::sisus::upnp(std::string &miksi) {
    char lan[64] = "";
    int r = 0;
    // A given description address skips the network search and asks that router directly.
    if (haku.upnp_kuvaus.empty()) {
        int virhe = 0;
        UPNPDev *laitteet = upnpDiscover(haku.odotus_ms, nullptr, nullptr, 0, 0, 2, &virhe);
        if (!laitteet) {
            miksi = "UPnP-reititintä ei löytynyt";
            return false;
        }
        r = UPNP_GetValidIGD(laitteet, &urls, &data, lan, sizeof lan);
        // The list can go at once: urls and data hold their own copies of what was found.
        freeUPNPDevlist(laitteet);
    } else {
        r = UPNP_GetIGDFromUrl(haku.upnp_kuvaus.c_str(), &urls, &data, lan, sizeof lan);
    }
    // Only 1 is accepted as a usable router. Other nonzero results may have filled urls, which
    // must be freed, and the reset keeps no dangling pointers behind.
    if (r != 1) {
        if (r != 0) FreeUPNPUrls(&urls);
        urls = UPNPUrls{};
        miksi = "UPnP-reititintä ei löytynyt";
        return false;
    }
    const std::string p = std::to_string(portti);
    // The outer and inner port are the same number, and `lan` is this machine's own address as the
    // lookup above filled it in.
    int v = UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, p.c_str(), p.c_str(), lan, "Kaarto", "UDP",
                                nullptr, UPNP_KESTO);
    if (v == VAIN_PYSYVIA)
        v = UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, p.c_str(), p.c_str(), lan, "Kaarto", "UDP",
                                nullptr, "0");
    if (v != UPNPCOMMAND_SUCCESS) {
        FreeUPNPUrls(&urls);
        urls = UPNPUrls{};
        miksi = "UPnP-reititin kieltäytyi (virhe " + std::to_string(v) + ")";
        return false;
    }
    char ulkoinen[64] = "";
    // The mapping already stands, so a failure here does not undo it; the outer address just stays
    // empty.
    if (UPNP_GetExternalIPAddress(urls.controlURL, data.first.servicetype, ulkoinen) == UPNPCOMMAND_SUCCESS)
        tila.ulkoinen_osoite = osoitteeksi(ulkoinen);
    tila.ulkoinen_portti = portti;
    upnp_auki = true;
    return true;
}

bool portinavaaja::sisus::natpmp_vastaus(natpmp_t &n, natpmpresp_t &r, std::chrono::steady_clock::time_point loppu) {
    for (int kierros = 0; kierros < 100; kierros++) {
        // Worked out anew each round from a steady clock, so retries share one time limit and a
        // change of the system time does not stretch it.
        auto jaljella = std::chrono::duration_cast<std::chrono::microseconds>(loppu - std::chrono::steady_clock::now());
        if (jaljella.count() <= 0) return false;
        timeval t;
        getnatpmprequesttimeout(&n, &t);
        // Waits for the shorter of the time left and the library's own resend time. With 2 s left
        // and a resend due in 250 ms, select gets 250 ms; with 100 ms left it gets 100 ms.
        const long long odota = std::min<long long>(jaljella.count(), t.tv_sec * 1000000LL + t.tv_usec);
        t.tv_sec = static_cast<time_t>(odota / 1000000);
        t.tv_usec = static_cast<suseconds_t>(odota % 1000000);
        fd_set s;
        FD_ZERO(&s);
        FD_SET(n.s, &s);
        // The result is not looked at, because the next call covers both cases: it reads an answer
        // if there is one and resends the request when that is due.
        select(n.s + 1, &s, nullptr, nullptr, &t);
        int v = readnatpmpresponseorretry(&n, &r);
        if (v == 0) return r.resultcode == 0;
        if (v != NATPMP_TRYAGAIN) return false;
    }
    return false;
}

bool portinavaaja::sisus::natpmp(std::string &miksi) {
    natpmp_t n;
    in_addr_t reititin = 0;
    const bool pakotettu = !haku.natpmp_reititin.empty();
    if (pakotettu && inet_pton(AF_INET, haku.natpmp_reititin.c_str(), &reititin) != 1) {
        miksi = "NAT-PMP-reitittimen osoite ei kelpaa";
        return false;
    }
    // 1 makes the library use the given router, 0 lets it find the default gateway.
    if (initnatpmp(&n, pakotettu ? 1 : 0, reititin) < 0) {
        miksi = "NAT-PMP-reititintä ei löytynyt";
        return false;
    }
    // One deadline for both requests: if the mapping takes 1500 ms of 2000, the address query has
    // 500 left.
    const auto loppu = std::chrono::steady_clock::now() + std::chrono::milliseconds(haku.odotus_ms);
    natpmpresp_t r{};
    bool ok = sendnewportmappingrequest(&n, NATPMP_PROTOCOL_UDP, portti, portti, NATPMP_KESTO_S) >= 0 &&
              natpmp_vastaus(n, r, loppu) && r.type == NATPMP_RESPTYPE_UDPPORTMAPPING;
    if (!ok) {
        closenatpmp(&n);
        miksi = "NAT-PMP-reititin ei vastannut";
        return false;
    }
    // The router may grant another outer port than the one asked for, so its answer is what
    // counts; avaa() mentions the port when it differs.
    tila.ulkoinen_portti = r.pnu.newportmapping.mappedpublicport;
    natpmpresp_t a{};
    if (sendpublicaddressrequest(&n) >= 0 && natpmp_vastaus(n, a, loppu) && a.type == NATPMP_RESPTYPE_PUBLICADDRESS) {
        char t[INET_ADDRSTRLEN] = "";
        if (inet_ntop(AF_INET, &a.pnu.publicaddress.addr, t, sizeof t)) tila.ulkoinen_osoite = t;
    }
    // Closes only the local socket. The mapping lives on in the router, and sulje() opens a new
    // socket to remove it.
    closenatpmp(&n);
    natpmp_auki = true;
    natpmp_reititin = reititin;
    natpmp_pakotettu = pakotettu;
    return true;
}

portinavaaja::portinavaaja(reitittimen_haku h) : s_(new sisus) { s_->haku = std::move(h); }

portinavaaja::~portinavaaja() { sulje(); }

const portin_avaus &portinavaaja::avaa(std::uint16_t portti) {
    // Must come before the new port is stored: sulje() deletes the old mapping by s.portti. The
    // reference returned is to the shared state, so the next avaa() or sulje() changes what the
    // caller sees through it.
    sulje();
    sisus &s = *s_;
    s.portti = portti;
    s.tila = portin_avaus{};
    std::string miksi_upnp, miksi_natpmp;
    const std::string p = std::to_string(portti);
    // NAT-PMP is tried only when UPnP is switched off or failed, so one call never opens both. A
    // filled `tapa` is the mark of success below.
    if (s.haku.upnp && s.upnp(miksi_upnp)) s.tila.tapa = "UPnP";
    else if (s.haku.natpmp && s.natpmp(miksi_natpmp)) s.tila.tapa = "NAT-PMP";
    if (!s.tila.tapa.empty()) {
        s.tila.auki = true;
        s.tila.viesti = "UDP-portti " + p + " avattiin reitittimeen (" + s.tila.tapa + ")";
        if (!s.tila.ulkoinen_osoite.empty()) s.tila.viesti += ", ulkoinen osoite " + s.tila.ulkoinen_osoite;
        if (s.tila.ulkoinen_portti != portti) s.tila.viesti += ", ulkoinen portti " + std::to_string(s.tila.ulkoinen_portti);
        s.tila.viesti += ".";
        return s.tila;
    }
    std::string miksi;
    // A way that was switched off has no reason and is passed over. Two reasons are joined with a
    // comma, and with none the parentheses are left out too.
    for (const std::string *m : {&miksi_upnp, &miksi_natpmp})
        if (!m->empty()) miksi += (miksi.empty() ? "" : ", ") + *m;
    s.tila.viesti = "Reititin ei avannut porttia" + (miksi.empty() ? std::string() : " (" + miksi + ")") +
                    ". Jos muut eivät saa yhteyttä, avaa reitittimen asetuksista UDP-portti " + p + " tälle koneelle.";
    return s.tila;
}

// Does nothing to the router when no mapping is open, so avaa() and the destructor call it without
// asking. Only `auki` is cleared in the state; the last message and address remain readable.
void portinavaaja::sulje() {
    sisus &s = *s_;
    const std::string p = std::to_string(s.portti);
    if (s.upnp_auki) {
        UPNP_DeletePortMapping(s.urls.controlURL, s.data.first.servicetype, p.c_str(), "UDP", nullptr);
        FreeUPNPUrls(&s.urls);
        s.urls = UPNPUrls{};
        s.upnp_auki = false;
    }
    if (s.natpmp_auki) {
        // A mapping asked for again with no lifetime is removed.
        natpmp_t n;
        // Needs a fresh socket, as natpmp() closed its own. Waiting for the answer can hold the
        // caller for up to odotus_ms, and the mapping counts as closed here whatever the router
        // says.
        if (initnatpmp(&n, s.natpmp_pakotettu ? 1 : 0, s.natpmp_reititin) >= 0) {
            natpmpresp_t r{};
            if (sendnewportmappingrequest(&n, NATPMP_PROTOCOL_UDP, s.portti, 0, 0) >= 0)
                s.natpmp_vastaus(n, r, std::chrono::steady_clock::now() + std::chrono::milliseconds(s.haku.odotus_ms));
            closenatpmp(&n);
        }
        s.natpmp_auki = false;
    }
    s.tila.auki = false;
}

const portin_avaus &portinavaaja::tila() const { return s_->tila; }

}  // namespace kaarto::verkko
