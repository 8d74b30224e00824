// Opening the host's port on a router, against routers of our own on
// 127.0.0.1: a NAT-PMP one on its port, a UPnP one over HTTP; one that never
// answers, and none at all.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "verkko/portinavaus.h"

namespace kaarto::verkko {
namespace {

using kello = std::chrono::steady_clock;

sockaddr_in silmukka(std::uint16_t portti) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(portti);
    return a;
}

// A NAT-PMP router: answers mappings with port 40000 and its address with 203.0.113.7.
struct natpmp_reititin {
    // Stays -1 when the bind fails. The tests check it before going on, and the destructor then
    // has nothing to join or close.
    int s = -1;
    bool vastaa;
    // Atomic, because the destructor sets it on the test's thread while palvele reads it on its
    // own.
    std::atomic<bool> loppu{false};
    std::mutex m;
    struct pyynto {
        int yksityinen, julkinen;
        std::uint32_t kesto;
    };
    // Guarded by m. A mapping request is noted even by a router that will not answer, so a test
    // can see that it was asked.
    std::vector<pyynto> kartoitukset;
    std::thread t;

    // Binds the fixed NAT-PMP port 5351, so two of these cannot live at once. The serving thread
    // starts only after the bind has worked.
    explicit natpmp_reititin(bool vastaa_) : vastaa(vastaa_) {
        s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = silmukka(5351);
        if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            close(s);
            s = -1;
            return;
        }
        t = std::thread([this] { palvele(); });
    }
    // The order matters: the flag first, then the join, and the socket last, since palvele still
    // polls it until it has seen the flag.
    ~natpmp_reititin() {
        loppu = true;
        if (t.joinable()) t.join();
        if (s >= 0) close(s);
    }
    void palvele() {
        while (!loppu) {
            pollfd p{s, POLLIN, 0};
            // The 20 ms timeout brings the loop back to look at loppu, so the join in the
            // destructor does not wait for a datagram that never comes.
            if (poll(&p, 1, 20) <= 0) continue;
            std::uint8_t b[64];
            sockaddr_in mista{};
            socklen_t n = sizeof mista;
            ssize_t k = recvfrom(s, b, sizeof b, 0, reinterpret_cast<sockaddr *>(&mista), &n);
            if (k < 2 || b[0] != 0) continue;
            // The common start of a reply: version 0, the opcode plus 128, a two-byte result of 0
            // for success, and four bytes of seconds since the router's start, here 9.
            std::vector<std::uint8_t> v = {0, static_cast<std::uint8_t>(128 + b[1]), 0, 0, 0, 0, 0, 9};
            if (b[1] == 0 && k == 2) {
                v.insert(v.end(), {203, 0, 113, 7});
            } else if (b[1] == 1 && k == 12) {
                std::lock_guard<std::mutex> l(m);
                // Ports and lifetime are big-endian. Bytes 109 and 56 make 109 * 256 + 56 = 27960.
                kartoitukset.push_back({b[4] << 8 | b[5], b[6] << 8 | b[7],
                                        std::uint32_t(b[8]) << 24 | b[9] << 16 | b[10] << 8 | b[11]});
                // 0x9c40 is 156 * 256 + 64 = 40000, on purpose not the port asked for, so the test
                // can tell the granted port from the requested one. The lifetime is echoed back.
                v.insert(v.end(), {b[4], b[5], 0x9c, 0x40, b[8], b[9], b[10], b[11]});  // public 40000
            } else {
                // Other opcodes and requests of the wrong length are neither noted nor answered.
                continue;
            }
            if (vastaa) sendto(s, v.data(), v.size(), 0, reinterpret_cast<sockaddr *>(&mista), n);
        }
    }
    // Returns a copy taken under the lock, as the serving thread may add to the list meanwhile.
    std::vector<pyynto> pyynnot() {
        std::lock_guard<std::mutex> l(m);
        return kartoitukset;
    }
};

// Settings that ask the NAT-PMP router on loopback alone; UPnP is off, so its search can neither
// answer nor add to the time.
reitittimen_haku natpmp_haku(int odotus_ms = 1000) {
    reitittimen_haku h;
    h.upnp = false;
    h.natpmp_reititin = "127.0.0.1";
    h.odotus_ms = odotus_ms;
    return h;
}

// A void function, as the ASSERT macros return from it. A failed one ends this helper, not the
// test that called it.
void natpmp_avaa_ja_sulkee() {
    natpmp_reititin r(true);
    ASSERT_GE(r.s, 0) << "port 5351 on 127.0.0.1 is taken";
    {
        // Lives in a scope of its own, so that it ends while r is still serving and can note the
        // closing request.
        portinavaaja p(natpmp_haku());
        const portin_avaus &a = p.avaa(27960);
        EXPECT_TRUE(a.auki) << a.viesti;
        EXPECT_EQ(a.tapa, "NAT-PMP");
        EXPECT_EQ(a.ulkoinen_osoite, "203.0.113.7");
        EXPECT_EQ(a.ulkoinen_portti, 40000);
        EXPECT_EQ(a.viesti,
                  "UDP-portti 27960 avattiin reitittimeen (NAT-PMP), ulkoinen osoite 203.0.113.7, ulkoinen portti 40000.");
        std::vector<natpmp_reititin::pyynto> v = r.pyynnot();
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].yksityinen, 27960);
        EXPECT_EQ(v[0].julkinen, 27960);
        // In NAT-PMP a lifetime above zero opens a mapping and zero deletes it.
        EXPECT_GT(v[0].kesto, 0u);
    }
    // Its end closes the mapping: asked again with no lifetime.
    std::vector<natpmp_reititin::pyynto> v = r.pyynnot();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].yksityinen, 27960);
    EXPECT_EQ(v[1].kesto, 0u);
}

// One test for both NAT-PMP routers: their port is fixed, and tests run side by side.
TEST(Portinavaus, NatPmpAvaaJaSulkeeTaiSanooEttaReititinEiVastaa) {
    // Must come first and be finished: its router lets go of port 5351 when it returns, and
    // hiljainen binds the same port.
    natpmp_avaa_ja_sulkee();
    {
        natpmp_reititin hiljainen(false);
        ASSERT_GE(hiljainen.s, 0);
        portinavaaja p(natpmp_haku(300));
        const auto alku = kello::now();
        const portin_avaus &a = p.avaa(27960);
        // The wait is set to 300 ms; the rest of the 1500 is room for a slow machine.
        EXPECT_LT(kello::now() - alku, std::chrono::milliseconds(1500));
        EXPECT_FALSE(a.auki);
        EXPECT_NE(a.viesti.find("NAT-PMP-reititin ei vastannut"), std::string::npos) << a.viesti;
        EXPECT_NE(a.viesti.find("avaa reitittimen asetuksista UDP-portti 27960"), std::string::npos) << a.viesti;
        // Asked (the library tries again on its own), and nothing to close at the end.
        p.sulje();
        // Read after sulje, so a closing request would be in the list too. A lifetime of 0 in it
        // would mean that a mapping never opened was being closed.
        std::vector<natpmp_reititin::pyynto> v = hiljainen.pyynnot();
        EXPECT_FALSE(v.empty());
        for (const auto &q : v) EXPECT_GT(q.kesto, 0u);
    }
    // Nobody on the port at all, and no UPnP router where it was said to be.
    reitittimen_haku h = natpmp_haku(300);
    // Both ways are tried now. hiljainen is gone with its scope, so port 5351 has no listener of
    // this test.
    h.upnp = true;
    h.upnp_kuvaus = "http://127.0.0.1:9/kuvaus.xml";
    portinavaaja p(h);
    const portin_avaus &a = p.avaa(27960);
    EXPECT_FALSE(a.auki);
    EXPECT_NE(a.viesti.find("UPnP-reititintä ei löytynyt"), std::string::npos) << a.viesti;
}

// A UPnP router over HTTP on 127.0.0.1: its description, and the SOAP calls.
struct upnp_reititin {
    int s = -1;
    // Still 0 after the constructor if bind, listen or getsockname failed. It is set last, so any
    // other value means the socket is listening.
    std::uint16_t portti = 0;
    // Goes into the SOAP answer as it is, unescaped, which lets a test hand out an address with
    // control characters.
    std::string ulkoinen;
    std::atomic<bool> loppu{false};
    std::mutex m;
    // Holds the AddPortMapping and DeletePortMapping calls in their order of arrival; status and
    // address queries are answered without a note here.
    std::vector<std::string> kutsut;  // each SOAP body
    std::thread t;

    // Unlike NAT-PMP's, this port is free to choose, so the kernel picks one and getsockname tells
    // which. Tests using this router can run side by side.
    explicit upnp_reititin(std::string ulkoinen_) : ulkoinen(std::move(ulkoinen_)) {
        s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = silmukka(0);
        socklen_t n = sizeof a;
        if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(s, 8) != 0 ||
            getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            return;
        portti = ntohs(a.sin_port);
        t = std::thread([this] { palvele(); });
    }
    // Joins before closing, as palvele polls and accepts on the socket until it sees loppu.
    ~upnp_reititin() {
        loppu = true;
        if (t.joinable()) t.join();
        close(s);
    }
    std::string osoite() const { return "http://127.0.0.1:" + std::to_string(portti) + "/kuvaus.xml"; }

    // Content-Length counts the bytes of runko. Connection: close matches palvele, which serves
    // one request per connection.
    static std::string vastaus(const std::string &runko) {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=\"utf-8\"\r\nConnection: close\r\nContent-Length: " +
               std::to_string(runko.size()) + "\r\n\r\n" + runko;
    }
    // Wraps the values in the element a SOAP caller looks for, the call's name with Response after
    // it. AddPortMapping with empty arvot gives an empty AddPortMappingResponse. The namespace has
    // to match the serviceType in kuvaus.
    static std::string soap(const std::string &kutsu, const std::string &arvot) {
        return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:" +
               kutsu + "Response xmlns:u=\"urn:schemas-upnp-org:service:WANIPConnection:1\">" + arvot + "</u:" + kutsu +
               "Response></s:Body></s:Envelope>";
    }
    // The nesting follows the UPnP gateway model: gateway, WAN device, WAN connection device, and
    // in it the WANIPConnection service whose controlURL takes the calls.
    std::string kuvaus() const {
        return "<?xml version=\"1.0\"?><root xmlns=\"urn:schemas-upnp-org:device-1-0\">"
               "<specVersion><major>1</major><minor>0</minor></specVersion><device>"
               "<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType>"
               "<friendlyName>koe</friendlyName><deviceList><device>"
               "<deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType><deviceList><device>"
               "<deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType><serviceList><service>"
               "<serviceType>urn:schemas-upnp-org:service:WANIPConnection:1</serviceType>"
               "<serviceId>urn:upnp-org:serviceId:WANIPConn1</serviceId><controlURL>/ctl</controlURL>"
               "<eventSubURL>/ev</eventSubURL><SCPDURL>/ip.xml</SCPDURL></service></serviceList>"
               "</device></deviceList></device></deviceList></device></root>";
    }
    // Serves one connection at a time. The request is read whole, matched by its path or SOAP
    // action, answered and closed.
    void palvele() {
        while (!loppu) {
            pollfd p{s, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int c = accept(s, nullptr, nullptr);
            if (c < 0) continue;
            std::string pyynto;
            char b[4096];
            // A client that stops halfway holds the thread for about two seconds, not for good.
            const auto raja = kello::now() + std::chrono::seconds(2);
            for (;;) {
                std::size_t otsake = pyynto.find("\r\n\r\n");
                if (otsake != std::string::npos) {
                    std::size_t k = pyynto.find("Content-Length: ");
                    // 16 is the length of "Content-Length: ". With the header's end found at 200
                    // and a body of 300 bytes, reading goes on until 504 have come. A request
                    // without the field, such as a GET, counts as having no body.
                    std::size_t pituus = k == std::string::npos ? 0 : std::stoul(pyynto.substr(k + 16));
                    if (pyynto.size() >= otsake + 4 + pituus) break;
                }
                pollfd q{c, POLLIN, 0};
                if (kello::now() > raja || poll(&q, 1, 50) < 0) break;
                if (!(q.revents & POLLIN)) continue;
                ssize_t n = read(c, b, sizeof b);
                if (n <= 0) break;
                pyynto.append(b, static_cast<std::size_t>(n));
            }
            std::string v;
            if (pyynto.rfind("GET /kuvaus.xml", 0) == 0) v = vastaus(kuvaus());
            else if (pyynto.find("#GetStatusInfo") != std::string::npos)
                v = vastaus(soap("GetStatusInfo", "<NewConnectionStatus>Connected</NewConnectionStatus>"
                                                  "<NewLastConnectionError>ERROR_NONE</NewLastConnectionError>"
                                                  "<NewUptime>100</NewUptime>"));
            else if (pyynto.find("#GetExternalIPAddress") != std::string::npos)
                v = vastaus(soap("GetExternalIPAddress", "<NewExternalIPAddress>" + ulkoinen + "</NewExternalIPAddress>"));
            else if (pyynto.find("#AddPortMapping") != std::string::npos || pyynto.find("#DeletePortMapping") != std::string::npos) {
                std::lock_guard<std::mutex> l(m);
                // Keeps just the body after the blank line, where the ports and the protocol are.
                kutsut.push_back(pyynto.substr(pyynto.find("\r\n\r\n") + 4));
                v = vastaus(soap(pyynto.find("#Add") != std::string::npos ? "AddPortMapping" : "DeletePortMapping", ""));
            } else {
                // Other paths, such as the /ip.xml named in the description, end here.
                v = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            }
            (void)!write(c, v.data(), v.size());
            close(c);
        }
    }
    std::vector<std::string> kaikki() {
        std::lock_guard<std::mutex> l(m);
        return kutsut;
    }
};

TEST(Portinavaus, UpnpAvaaJaSulkee) {
    upnp_reititin r("198.51.100.4");
    ASSERT_NE(r.portti, 0);
    reitittimen_haku h;
    h.upnp_kuvaus = r.osoite();
    h.natpmp = false;
    h.odotus_ms = 1000;
    {
        portinavaaja p(h);
        const portin_avaus &a = p.avaa(27960);
        ASSERT_TRUE(a.auki) << a.viesti;
        EXPECT_EQ(a.tapa, "UPnP");
        EXPECT_EQ(a.ulkoinen_osoite, "198.51.100.4");
        // Names no outer port, unlike the NAT-PMP text, where 40000 was given for 27960.
        EXPECT_EQ(a.viesti, "UDP-portti 27960 avattiin reitittimeen (UPnP), ulkoinen osoite 198.51.100.4.");
        std::vector<std::string> k = r.kaikki();
        ASSERT_EQ(k.size(), 1u);
        for (const char *osa : {"<NewExternalPort>27960</NewExternalPort>", "<NewInternalPort>27960</NewInternalPort>",
                                "<NewProtocol>UDP</NewProtocol>", "<NewInternalClient>127.0.0.1</NewInternalClient>"})
            EXPECT_NE(k[0].find(osa), std::string::npos) << osa << "\n" << k[0];
    }
    std::vector<std::string> k = r.kaikki();
    // The opening call and, from the end of p, the closing one.
    ASSERT_EQ(k.size(), 2u);
    EXPECT_NE(k[1].find("DeletePortMapping"), std::string::npos) << k[1];
    EXPECT_NE(k[1].find("<NewExternalPort>27960</NewExternalPort>"), std::string::npos) << k[1];
}

TEST(Portinavaus, ReitittimenOmituinenOsoiteEiPaadyNaytolle) {
    // ESC [2J clears a terminal's screen. The hex escape stops at the bracket, which is no hex
    // digit.
    upnp_reititin r("1.2.3.4\x1b[2J");
    ASSERT_NE(r.portti, 0);
    reitittimen_haku h;
    h.upnp_kuvaus = r.osoite();
    h.natpmp = false;
    portinavaaja p(h);
    const portin_avaus &a = p.avaa(27960);
    EXPECT_TRUE(a.auki) << a.viesti;
    EXPECT_EQ(a.ulkoinen_osoite, "");
    EXPECT_EQ(a.viesti.find('\x1b'), std::string::npos);
    EXPECT_EQ(a.viesti.find("[2J"), std::string::npos);
}

}  // namespace
}  // namespace kaarto::verkko
