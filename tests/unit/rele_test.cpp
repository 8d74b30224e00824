// The test relay between a real ENet host and client on 127.0.0.1, with 5 %
// loss and 50 ms each way: reliable messages all arrive in order, unreliable
// ones are lost about as the seed plans, and the relay's own counts are the
// plan exactly.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "verkko/kuljetus.h"
#include "verkko/sattuma.h"

namespace kaarto::verkko {
namespace {

using kello = std::chrono::steady_clock;

// Runs the relay program as a child process. kaynnista returns once the relay's port is known, and
// lopeta ends the child and hands over its printout, from which lue_laskurit picks the counts.
struct rele {
    // Above zero while there is a child to stop; lopeta sets it back to -1.
    pid_t pid = -1;
    // The reading end of the pipe that is the child's standard output.
    int ulos = -1;
    std::string kansio;
    std::uint16_t portti = 0;

    // isanta is the host's port, to which the relay passes traffic on. The test's own options go
    // after the fixed ones. After false the object can simply be destroyed: a child that was
    // started is still stopped by the destructor.
    bool kaynnista(std::uint16_t isanta, const std::vector<std::string> &valinnat) {
        char malli[256];
        std::snprintf(malli, sizeof malli, "%s/rele.XXXXXX", std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
        // mkdtemp replaces the X's with a unique name, so relays of tests running side by side do
        // not share a port file.
        if (!mkdtemp(malli)) return false;
        kansio = malli;
        std::string tiedosto = kansio + "/portti";
        std::vector<std::string> a = {KAARTO_RELE, "--kuuntele", "0", "--portti-tiedosto", tiedosto,
                                      "--isanta", "127.0.0.1:" + std::to_string(isanta), "--kesto", "30"};
        a.insert(a.end(), valinnat.begin(), valinnat.end());
        int p[2];
        if (pipe(p) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(p[1], 1);
            close(p[0]);
            // The pointers lead into the strings of a, which stay in place until execv. The list
            // has to end in a null pointer.
            std::vector<char *> argv;
            for (std::string &s : a) argv.push_back(s.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv failed. _exit skips the exit handlers and the stdio buffers
            // copied from the test process, which exit would run and flush a second time.
            _exit(127);
        }
        // The parent has to give up its copy of the writing end. Otherwise the read in lopeta
        // would never come to the end of the stream, even with the child gone.
        close(p[1]);
        ulos = p[0];
        // Up to 500 looks 10 ms apart, so about five seconds for the relay to write its port.
        for (int i = 0; i < 500; i++) {
            std::ifstream f(tiedosto);
            int n = 0;
            // A file not there yet, or still empty, fails the read and is looked at again on the
            // next round.
            if (f >> n && n > 0) {
                portti = static_cast<std::uint16_t>(n);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Stops it and returns what it printed.
    std::string lopeta() {
        // Makes a second call harmless, as when the destructor runs after a test has already
        // stopped the relay.
        if (pid <= 0) return {};
        kill(pid, SIGTERM);
        // Reads to the end of the stream before waitpid. The other way round, a child with more to
        // print than the pipe holds would block on writing while the parent waits for it to end.
        std::string s;
        char b[4096];
        ssize_t n;
        while ((n = read(ulos, b, sizeof b)) > 0) s.append(b, static_cast<std::size_t>(n));
        close(ulos);
        int tila = 0;
        waitpid(pid, &tila, 0);
        pid = -1;
        // The file goes first, since rmdir removes only an empty directory.
        std::remove((kansio + "/portti").c_str());
        rmdir(kansio.c_str());
        return s;
    }
    // Stops the child also when a failed ASSERT leaves the test early.
    ~rele() { lopeta(); }
};

// "tuli N ... katosi K" of one direction of a client (the first by default).
bool lue_laskurit(const std::string &tuloste, const char *suunta, std::uint64_t &tuli, std::uint64_t &katosi,
                  int asiakas = 1) {
    std::istringstream s(tuloste);
    std::string rivi;
    // Counts the heading lines of clients. A client's counts follow its heading, so with asiakas =
    // 2 the lines under the first heading are passed over. The order of headings decides, not a
    // number printed in them.
    int nahty = 0;
    while (std::getline(s, rivi)) {
        if (rivi.rfind("rele: asiakas ", 0) == 0) nahty++;
        std::string alku = std::string("rele:   ") + suunta + " tuli ";
        if (nahty != asiakas) continue;
        if (rivi.rfind(alku, 0) != 0) continue;
        unsigned long long t, ta, m, k;
        // From "12 tavuja 800 meni 11 katosi 1" tuli becomes 12 and katosi 1. If any of the four
        // numbers cannot be read the result is false and the caller's values stay untouched.
        if (std::sscanf(rivi.c_str() + alku.size(), "%llu tavuja %llu meni %llu katosi %llu", &t, &ta, &m, &k) != 4)
            return false;
        tuli = t;
        katosi = k;
        return true;
    }
    return false;
}

TEST(Rele, EnetIsantaJaAsiakasHukkaaJaViiveeseen) {
    std::string virhe;
    std::uint16_t hportti = 0;
    std::unique_ptr<kuljetus> h = isannoi(0, 1, virhe, &hportti);
    ASSERT_TRUE(h) << virhe;
    rele r;
    // Used twice: the relay gets it as an option, and the end of the test works out the same plan
    // from it.
    const std::uint64_t siemen = 11;
    ASSERT_TRUE(r.kaynnista(hportti, {"--siemen", std::to_string(siemen), "--viive", "50", "--katoaa", "0.05"}));
    // Connects to the relay's port, not hportti, so that the traffic passes through the relay in
    // both directions.
    std::unique_ptr<kuljetus> a = liity("127.0.0.1", r.portti, virhe);
    ASSERT_TRUE(a) << virhe;

    // -1 stands for not connected yet. va is the host as the client knows it, vh the client as the
    // host knows it.
    int va = -1, vh = -1;
    std::vector<std::uint32_t> luotettavat, nopeat;
    // Empties the event queues of both ends. At the host, a message of any length but five bytes
    // is left out of the counts.
    auto kysele = [&] {
        tapahtuma t;
        while (h->kysele(t)) {
            if (t.laji == tapahtuma::YHDISTYI) vh = t.vertainen;
            if (t.laji != tapahtuma::VIESTI || t.data.size() != 5) continue;
            // Low byte first. The top byte is widened before the shift, because shifting an int of
            // 128 or more by 24 would run into the sign bit.
            std::uint32_t n = t.data[1] | (t.data[2] << 8) | (t.data[3] << 16) | (std::uint32_t{t.data[4]} << 24);
            (t.data[0] ? luotettavat : nopeat).push_back(n);
        }
        while (a->kysele(t))
            if (t.laji == tapahtuma::YHDISTYI) va = t.vertainen;
    };
    // One deadline for both the connecting and the later wait for reliable messages.
    const auto raja = kello::now() + std::chrono::seconds(20);
    for (int i = 0; i < 2000 && (va < 0 || vh < 0) && kello::now() < raja; i++) {
        kysele();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(va, 0);
    ASSERT_GE(vh, 0);

    const std::uint32_t NOPEITA = 400, LUOTETTAVIA = 100;
    for (std::uint32_t i = 0; i < NOPEITA; i++) {
        auto viesti = [](bool luotettava, std::uint32_t n) {
            return std::vector<std::uint8_t>{static_cast<std::uint8_t>(luotettava), static_cast<std::uint8_t>(n),
                                             static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
                                             static_cast<std::uint8_t>(n >> 24)};
        };
        std::vector<std::uint8_t> n = viesti(false, i);
        ASSERT_TRUE(a->laheta(va, n.data(), n.size(), false));
        // Each message is pushed out by itself. The check that tuli is at least NOPEITA needs the
        // unreliable ones to travel in datagrams of their own.
        a->vie();
        // Every fourth round carries a reliable message too: i = 0 sends number 0 and i = 396
        // number 99, which makes LUOTETTAVIA.
        if (i % 4 == 0) {
            std::vector<std::uint8_t> l = viesti(true, i / 4);
            ASSERT_TRUE(a->laheta(va, l.data(), l.size(), true));
            a->vie();
        }
        kysele();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; i < 4000 && luotettavat.size() < LUOTETTAVIA && kello::now() < raja; i++) {
        kysele();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Late unreliable ones too, then the round trip.
    for (int i = 0; i < 40; i++) {
        kysele();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked while the link is still up; the next line stops the relay.
    const int kierto = a->kiertoaika_ms(va);
    const std::string tuloste = r.lopeta();

    std::vector<std::uint32_t> odotettu(LUOTETTAVIA);
    for (std::uint32_t i = 0; i < LUOTETTAVIA; i++) odotettu[i] = i;
    // Equality covers three things at once: nothing lost, nothing twice, nothing out of order.
    EXPECT_EQ(luotettavat, odotettu);
    EXPECT_TRUE(std::is_sorted(nopeat.begin(), nopeat.end()));  // one delay for all: no reordering
    // With 380 arrived of 400 this is 1 - 380 / 400 = 0.05. The limits below let through more than
    // 4 and fewer than 40 lost messages.
    const double hukka = 1.0 - static_cast<double>(nopeat.size()) / NOPEITA;
    EXPECT_GT(hukka, 0.01);
    EXPECT_LT(hukka, 0.10);
    // Twice 50 ms is 100; ten are left for rounding and timing.
    EXPECT_GE(kierto, 90);

    // The relay lost exactly what the seed's plan says for the datagrams it saw.
    std::uint64_t tuli = 0, katosi = 0;
    ASSERT_TRUE(lue_laskurit(tuloste, "ylos", tuli, katosi)) << tuloste;
    linkin_ehdot e;
    e.viive_ms = 50;
    e.katoaa = 0.05;
    std::uint64_t suunnitelma = 0;
    // Replays the plan for direction 0, client to host. i is a datagram's place in the relay's
    // count, so the sum must match exactly, however many datagrams ENet chose to send.
    for (std::uint64_t i = 0; i < tuli; i++) suunnitelma += paketin_kohtalo(e, siemen, 0, i).katoaa;
    EXPECT_EQ(katosi, suunnitelma);
    EXPECT_GE(tuli, NOPEITA);
    // An inequality, because the datagrams lost on the way up also include ones carrying something
    // other than unreliable messages.
    EXPECT_LE(NOPEITA - nopeat.size(), katosi);
    ASSERT_TRUE(lue_laskurit(tuloste, "alas", tuli, katosi)) << tuloste;
    suunnitelma = 0;
    for (std::uint64_t i = 0; i < tuli; i++) suunnitelma += paketin_kohtalo(e, siemen, 1, i).katoaa;
    EXPECT_EQ(katosi, suunnitelma);
}

// Opens a UDP socket on a free loopback port. getsockname writes the chosen port into osoite,
// where the caller finds it. Returns -1 on failure.
int udp(sockaddr_in &osoite) {
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    osoite = {};
    osoite.sin_family = AF_INET;
    osoite.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof osoite;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr *>(&osoite), sizeof osoite) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr *>(&osoite), &n) != 0)
        return -1;
    return s;
}

// Plain datagrams: each client is its own peer to the host, a cut drops what
// falls in it, copies and reordering come as planned.
TEST(Rele, AsiakkaatErikseenKatkoJaKopiot) {
    sockaddr_in ho, ao, bo;
    int h = udp(ho), a = udp(ao), b = udp(bo);
    ASSERT_GE(h, 0);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    rele r;
    // Client 1 is cut from 0.25 s to 0.75 s of the relay's clock, which runs a little ahead of ours.
    ASSERT_TRUE(r.kaynnista(ntohs(ho.sin_port), {"--viive", "5", "--kahdentuu", "0.2", "--sekoittuu", "0.2",
                                                 "--katko", "0.25:0.5:1", "--siemen", "3"}));
    sockaddr_in ro{};
    ro.sin_family = AF_INET;
    ro.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ro.sin_port = htons(r.portti);
    const auto alku = kello::now();
    std::map<std::uint16_t, std::vector<int>> tulleet;  // by the source port the host saw
    std::set<int> katkossa;
    // Takes what has already come and returns at once, since poll waits 0 ms. Anything not exactly
    // two bytes long is left out.
    auto lue = [&] {
        pollfd p{h, POLLIN, 0};
        while (poll(&p, 1, 0) > 0) {
            std::uint8_t d[8];
            sockaddr_in mista{};
            socklen_t n = sizeof mista;
            if (recvfrom(h, d, sizeof d, 0, reinterpret_cast<sockaddr *>(&mista), &n) == 2)
                tulleet[ntohs(mista.sin_port)].push_back(d[0] | (d[1] << 8));
        }
    };
    const int LAHETYKSIA = 150;
    for (int i = 0; i < LAHETYKSIA; i++) {
        const double t = std::chrono::duration<double>(kello::now() - alku).count();
        std::uint8_t d[2] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)};
        // Datagrams clearly inside the cut, and clearly outside it, are known.
        if (t > 0.27 && t < 0.6) katkossa.insert(i);
        // Near the edges of the cut client 1 sends nothing, as the two clocks differ and the
        // outcome could go either way. At 0.25 or 0.65 s it is silent, at 0.4 s it sends into the
        // cut, and at 0.85 s it sends again.
        const bool reunalla = (t > 0.23 && t <= 0.27) || (t >= 0.6 && t < 0.8);
        if (!reunalla) sendto(a, d, 2, 0, reinterpret_cast<sockaddr *>(&ro), sizeof ro);
        // Client 2 sends 0, 10 and so on to 140, 15 numbers in all, straight through the cut.
        if (i % 10 == 0) sendto(b, d, 2, 0, reinterpret_cast<sockaddr *>(&ro), sizeof ro);
        lue();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 0; i < 20; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lue();
    }
    const std::string tuloste = r.lopeta();
    close(h);
    close(a);
    close(b);

    ASSERT_EQ(tulleet.size(), 2u) << tuloste;  // two clients, two peers
    // The map is ordered by source port, which does not tell the clients apart, so their amounts
    // do. Client 2 sends 15 datagrams, 30 even with a copy of each, and so stays under 40.
    std::vector<int> &ta = tulleet.begin()->second.size() > 40 ? tulleet.begin()->second : tulleet.rbegin()->second;
    std::vector<int> &tb = tulleet.begin()->second.size() > 40 ? tulleet.rbegin()->second : tulleet.begin()->second;
    // Without this the next loop would pass even if no datagram had been sent during the cut.
    ASSERT_FALSE(katkossa.empty());
    for (int i : ta) EXPECT_EQ(katkossa.count(i), 0u) << i;
    EXPECT_FALSE(std::is_sorted(ta.begin(), ta.end()));
    std::set<int> eri(ta.begin(), ta.end());
    EXPECT_GT(ta.size(), eri.size());
    // Client 2 is never cut: all of its datagrams arrive.
    std::set<int> eri_b(tb.begin(), tb.end());
    EXPECT_EQ(eri_b.size(), static_cast<std::size_t>(LAHETYKSIA / 10));

    std::uint64_t tuli = 0, katosi = 0;
    ASSERT_TRUE(lue_laskurit(tuloste, "ylos", tuli, katosi, 1)) << tuloste;
    // No random loss was asked for, and what the cut dropped is expected to stay out of this
    // count.
    EXPECT_EQ(katosi, 0u);
    // Client 1's arrivals: each datagram outside the cut once, and its copies.
    std::uint64_t kopioita = 0;
    for (std::uint64_t i = 0; i < tuli; i++)
        kopioita += paketin_kohtalo(linkin_ehdot{5, 0, 0, 0.2, 0.2}, 3, 0, i).kahdentuu;
    // An upper limit, not an equality: the planned copies are summed over datagrams the cut
    // swallowed as well.
    EXPECT_LE(ta.size(), eri.size() + kopioita);
}

}  // namespace
}  // namespace kaarto::verkko
