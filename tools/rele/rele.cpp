// kaarto_rele: a UDP relay for network tests on one machine. It listens on a
// port, and for each client that sends to it opens a socket of its own
// towards the host, so the host sees each client as its own peer. Each
// direction delays, jitters, loses, duplicates and reorders datagrams as the
// seed plans it per datagram index (src/verkko/sattuma.h), so a run repeats;
// timed cuts drop everything of one client or of all, and a signal (SIGUSR1)
// can cut one direction or both of every client from the moment it comes, so
// a test cuts a link at a point of its own. It ends after --kesto
// seconds, or on SIGINT/SIGTERM, and prints what it did.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <string>
#include <vector>

#include "verkko/sattuma.h"

using kaarto::verkko::kohtalo;
using kaarto::verkko::linkin_ehdot;

namespace {

constexpr std::size_t DATAGRAMMI_MAX = 2048;  // ENet stays under 1400
// The IPv4 header of 20 bytes and the UDP header of 8, added to each datagram in the tavuja count.
constexpr int IP_UDP = 28;

const char *const OHJE =
    "Käyttö: kaarto_rele --isanta [OSOITE:]PORTTI [valinnat]\n"
    "UDP-välittäjä verkkotesteihin: kuuntelee porttia ja välittää jokaisen asiakkaan\n"
    "paketit isännälle omasta pistokkeestaan, viivyttäen ja hukaten siemenen mukaan.\n"
    "\n"
    "  --kuuntele PORTTI      kuunneltava portti osoitteessa 127.0.0.1 (0: mikä vain vapaa)\n"
    "  --portti-tiedosto NIMI kirjoittaa kuunneltavan portin tiedostoon\n"
    "  --isanta [OSOITE:]PORTTI  isännän portti (osoite oletuksena 127.0.0.1)\n"
    "  --siemen N             vikojen siemen (oletus 1)\n"
    "  --viive MS, --heilunta MS, --katoaa OSUUS, --kahdentuu OSUUS, --sekoittuu OSUUS\n"
    "                         molempiin suuntiin; ylos- tai alas- eteen vain asiakkaalta\n"
    "                         isännälle (--ylos-viive) tai isännältä asiakkaalle\n"
    "  --katko ALKU:KESTO[:ASIAKAS]  sekunteina alusta; asiakas 1.. saapumisjärjestyksessä,\n"
    "                         ilman sitä kaikki; voi antaa monta kertaa\n"
    "  --katko-signaalista SUUNTA  SIGUSR1 katkaisee siitä hetkestä loppuun kaikkien\n"
    "                         asiakkaiden suunnan ylos, alas tai molemmat\n"
    "  --kesto SEKUNTIA       lopettaa viimeistään näin pian (oletus 60)\n"
    "  --jono N               viivästettyjä paketteja enintään (oletus 4096)\n"
    "  --asiakkaita N         asiakkaita enintään (oletus 16)\n"
    "Lopuksi tulostaa kunkin asiakkaan laskurit.\n";

// The handlers only set these flags and the main loop acts on them, since little else may be done
// inside a signal handler. volatile sig_atomic_t is the type meant for that.
volatile sig_atomic_t lopeta = 0, katkaistu = 0;
void signaali(int) { lopeta = 1; }
void katkaisu(int) { katkaistu = 1; }

// The monotonic clock does not jump when the system time is set, so delays and cuts keep their
// length.
std::int64_t nyt_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// tuli counts what arrived, before any loss or cut. meni counts what was really sent, so with
// duplicates it can be larger than tuli.
struct laskurit {
    std::uint64_t tuli = 0, tavuja = 0, meni = 0, katosi = 0, kahdentui = 0, sekoittui = 0, katkossa = 0,
                  jono_taynna = 0;
};

// Times are in seconds from the start of the relay, and clients are numbered from 1 in order of
// arrival.
struct katko {
    double alku, kesto;
    int asiakas;  // 0: all
};

// A client's place in the vector is its identity: queued datagrams refer to it by index. Clients
// are only ever added at the end, so those indices stay valid for the whole run.
struct asiakas {
    sockaddr_in osoite;
    int ylos;  // its socket towards the host
    std::uint64_t indeksi[2] = {0, 0};
    laskurit laske[2];  // 0 up (client to host), 1 down
};

// One datagram waiting for its time to leave. It owns a copy of the bytes, because the receive
// buffer is overwritten by the next datagram.
struct lahto {
    std::int64_t aika;
    std::uint64_t jarjestys;
    int asiakas, suunta;
    std::vector<std::uint8_t> data;
    // Used through std::greater, which puts the earliest departure on top of the queue. Equal
    // times are settled by jarjestys, so datagrams due in the same millisecond leave in the order
    // they were queued.
    bool operator>(const lahto &o) const { return aika != o.aika ? aika > o.aika : jarjestys > o.jarjestys; }
};

// Ends the program with status 2. Callers count on it not returning and have no error path of
// their own.
[[noreturn]] void kuole(const std::string &viesti) {
    std::fprintf(stderr, "kaarto_rele: %s\n", viesti.c_str());
    std::exit(2);
}

// Takes the whole text or nothing: an empty value, trailing characters as in "12x", overflow and
// numbers out of range all end the program. errno is cleared first because strtol sets it only on
// failure.
long kokonaisluku(const char *s, long min, long max, const char *mika) {
    char *loppu = nullptr;
    errno = 0;
    long v = std::strtol(s, &loppu, 10);
    if (errno || !*s || *loppu || v < min || v > max)
        kuole(std::string(mika) + " ei kelpaa (" + std::to_string(min) + "-" + std::to_string(max) + ")");
    return v;
}

double osuus(const char *s, const char *mika) {
    char *loppu = nullptr;
    double v = std::strtod(s, &loppu);
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!*s || *loppu || !(v >= 0 && v <= 1)) kuole(std::string(mika) + " on osuus 0-1");
    return v;
}

// Takes a numeric address only; host names are not looked up. The port is stored in network byte
// order.
sockaddr_in ipv4(const std::string &osoite, int portti) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(portti));
    if (inet_pton(AF_INET, osoite.c_str(), &a.sin_addr) != 1) kuole("osoite ei ole IPv4-osoite");
    return a;
}

std::string nimi(const sockaddr_in &a) {
    char t[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &a.sin_addr, t, sizeof t);
    return std::string(t) + ":" + std::to_string(ntohs(a.sin_port));
}

// hylatty counts datagrams, not clients: a stranger who sends ten adds ten.
void tulosta(const std::vector<asiakas> &asiakkaat, std::uint64_t hylatty) {
    static const char *const suunnat[] = {"ylos", "alas"};
    for (std::size_t i = 0; i < asiakkaat.size(); i++) {
        std::printf("rele: asiakas %zu %s\n", i + 1, nimi(asiakkaat[i].osoite).c_str());
        for (int s = 0; s < 2; s++) {
            const laskurit &l = asiakkaat[i].laske[s];
            std::printf(
                "rele:   %s tuli %llu tavuja %llu meni %llu katosi %llu kahdentui %llu sekoittui %llu katkossa %llu "
                "jono_taynna %llu\n",
                suunnat[s], (unsigned long long)l.tuli, (unsigned long long)l.tavuja, (unsigned long long)l.meni,
                (unsigned long long)l.katosi, (unsigned long long)l.kahdentui, (unsigned long long)l.sekoittui,
                (unsigned long long)l.katkossa, (unsigned long long)l.jono_taynna);
        }
    }
    std::printf("rele: asiakkaita %zu, liikaa asiakkaita %llu pakettia\n", asiakkaat.size(),
                (unsigned long long)hylatty);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
    int kuuntele = 0;
    std::string porttitiedosto, isanta_osoite = "127.0.0.1";
    // Stays -1 unless --isanta is given, which cannot set a value below 1; that is how its absence
    // is noticed after the loop.
    int isanta_portti = -1;
    std::uint64_t siemen = 1;
    linkin_ehdot ehdot[2];
    std::vector<katko> katkot;
    bool signaalikatko[2] = {false, false};  // the directions SIGUSR1 cuts
    double kesto = 60;
    std::size_t jono_max = 4096, asiakkaita_max = 16;

    for (int i = 1; i < argc; i++) {
        std::string o = argv[i];
        if (o == "--help" || o == "-h") {
            std::fputs(OHJE, stdout);
            return 0;
        }
        // Apart from --help every option takes a value, so the next argument is consumed here,
        // before the option is even recognised.
        if (i + 1 >= argc) kuole(o + " tarvitsee arvon (--help kertoo valinnat)");
        const char *v = argv[++i];
        // Splits a one-way option into its base name and its direction. "--ylos-viive" becomes
        // "--viive" for index 0 alone, while plain "--viive" sets both. The prefix is seven
        // characters long.
        std::string perus = o;
        int suunnat[2] = {1, 1};
        if (o.rfind("--ylos-", 0) == 0) {
            perus = "--" + o.substr(7);
            suunnat[1] = 0;
        } else if (o.rfind("--alas-", 0) == 0) {
            perus = "--" + o.substr(7);
            suunnat[0] = 0;
        }
        // At least one direction is always chosen, so the loop body runs and this flag ends up
        // telling whether the name was a link option.
        bool suunnallinen = true;
        for (int s = 0; s < 2; s++) {
            if (!suunnat[s]) continue;
            linkin_ehdot &e = ehdot[s];
            if (perus == "--viive") e.viive_ms = static_cast<int>(kokonaisluku(v, 0, 10000, "viive"));
            else if (perus == "--heilunta") e.heilunta_ms = static_cast<int>(kokonaisluku(v, 0, 10000, "heilunta"));
            else if (perus == "--katoaa") e.katoaa = osuus(v, "katoaa");
            else if (perus == "--kahdentuu") e.kahdentuu = osuus(v, "kahdentuu");
            else if (perus == "--sekoittuu") e.sekoittuu = osuus(v, "sekoittuu");
            else suunnallinen = false;
        }
        if (suunnallinen) continue;
        // Only link options may carry a direction, so "--ylos-kesto" stops here instead of passing
        // as "--kesto".
        if (perus != o) kuole("tuntematon valinta " + o);
        if (o == "--kuuntele") kuuntele = static_cast<int>(kokonaisluku(v, 0, 65535, "portti"));
        else if (o == "--portti-tiedosto") porttitiedosto = v;
        else if (o == "--isanta") {
            std::string s = v;
            // Without a colon the whole value is the port and the address stays 127.0.0.1.
            std::size_t k = s.rfind(':');
            if (k != std::string::npos) {
                isanta_osoite = s.substr(0, k);
                s = s.substr(k + 1);
            }
            isanta_portti = static_cast<int>(kokonaisluku(s.c_str(), 1, 65535, "isännän portti"));
        } else if (o == "--siemen") {
            siemen = static_cast<std::uint64_t>(kokonaisluku(v, 0, 0x7fffffffL, "siemen"));
        } else if (o == "--katko") {
            katko k{0, 0, 0};
            int n = 0;
            // %n stores how far the parse got and is not counted in the result, hence 2. For
            // "5:2.5:1" n is 5, v[5] is the colon, and the client is read from the character after
            // it.
            if (std::sscanf(v, "%lf:%lf%n", &k.alku, &k.kesto, &n) != 2) kuole("katko on ALKU:KESTO[:ASIAKAS]");
            if (v[n] == ':') k.asiakas = static_cast<int>(kokonaisluku(v + n + 1, 1, 1000, "katkon asiakas"));
            else if (v[n]) kuole("katko on ALKU:KESTO[:ASIAKAS]");
            if (!(k.alku >= 0 && k.kesto >= 0)) kuole("katkon ajat ovat sekunteja");
            katkot.push_back(k);
        } else if (o == "--katko-signaalista") {
            std::string suunta = v;
            if (suunta != "ylos" && suunta != "alas" && suunta != "molemmat")
                kuole("katko-signaalista on ylos, alas tai molemmat");
            // "ylos" gives true and false, "alas" false and true, and "molemmat" sets both.
            signaalikatko[0] = suunta != "alas";
            signaalikatko[1] = suunta != "ylos";
        } else if (o == "--kesto") {
            kesto = static_cast<double>(kokonaisluku(v, 1, 86400, "kesto"));
        } else if (o == "--jono") {
            jono_max = static_cast<std::size_t>(kokonaisluku(v, 1, 1000000, "jono"));
        } else if (o == "--asiakkaita") {
            asiakkaita_max = static_cast<std::size_t>(kokonaisluku(v, 1, 64, "asiakkaita"));
        } else {
            kuole("tuntematon valinta " + o);
        }
    }
    if (isanta_portti < 0) kuole("--isanta puuttuu (--help kertoo valinnat)");
    const sockaddr_in isanta = ipv4(isanta_osoite, isanta_portti);

    int kuulija = socket(AF_INET, SOCK_DGRAM, 0);
    // Bound to the loopback address, so only programs on this machine can reach it.
    sockaddr_in oma = ipv4("127.0.0.1", kuuntele);
    if (kuulija < 0 || bind(kuulija, reinterpret_cast<sockaddr *>(&oma), sizeof oma) != 0)
        kuole("porttia " + std::to_string(kuuntele) + " ei saatu");
    // With port 0 the system picks a free one; reading the address back puts the real port into
    // oma for the port file.
    socklen_t pituus = sizeof oma;
    getsockname(kuulija, reinterpret_cast<sockaddr *>(&oma), &pituus);
    if (!porttitiedosto.empty()) {
        // Written whole under another name and renamed, so a reader never sees half.
        std::string valiaikainen = porttitiedosto + ".uusi";
        std::FILE *f = std::fopen(valiaikainen.c_str(), "w");
        if (!f) kuole("porttitiedostoa ei voi kirjoittaa");
        std::fprintf(f, "%d\n", ntohs(oma.sin_port));
        // Buffered output may fail only when the file is closed, so that result is checked before
        // the rename makes the file visible.
        if (std::fclose(f) != 0 || std::rename(valiaikainen.c_str(), porttitiedosto.c_str()) != 0)
            kuole("porttitiedostoa ei voi kirjoittaa");
    }

    struct sigaction sa{};
    sa.sa_handler = signaali;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // Without --katko-signaalista SIGUSR1 keeps its default action, which ends the process.
    if (signaalikatko[0] || signaalikatko[1]) {
        struct sigaction sk{};
        sk.sa_handler = katkaisu;
        sigaction(SIGUSR1, &sk, nullptr);
    }

    std::vector<asiakas> asiakkaat;
    std::priority_queue<lahto, std::vector<lahto>, std::greater<lahto>> jono;
    std::uint64_t jarjestys = 0, hylatty = 0;
    const std::int64_t alku = nyt_ms();
    const std::int64_t loppu = alku + static_cast<std::int64_t>(kesto * 1000);
    // One byte more than the limit. A longer datagram is cut to the buffer's size, so a length of
    // 2049 shows that it was too long, and it is dropped rather than passed on shortened.
    std::vector<std::uint8_t> puskuri(DATAGRAMMI_MAX + 1);

    bool katko_kerrottu = false;
    // Tells whether client a, counted from 0, is cut in this direction at time t. A cut by signal
    // has no end. A timed one includes its start but not its end: "5:2" covers 5.0 s up to just
    // under 7.0 s.
    auto katkossa = [&](int a, int suunta, std::int64_t t) {
        if (katkaistu && signaalikatko[suunta]) return true;
        double s = (t - alku) / 1000.0;
        for (const katko &k : katkot)
            if ((k.asiakas == 0 || k.asiakas == a + 1) && s >= k.alku && s < k.alku + k.kesto) return true;
        return false;
    };
    // One datagram in: its fate from the seed and its index in its direction.
    auto ota = [&](int a, int suunta, std::size_t n) {
        asiakas &c = asiakkaat[a];
        laskurit &l = c.laske[suunta];
        // The index moves on even when a cut drops the datagram, so a cut does not shift the fates
        // planned for those that follow.
        std::uint64_t indeksi = c.indeksi[suunta]++;
        l.tuli++;
        l.tavuja += n + IP_UDP;
        std::int64_t t = nyt_ms();
        if (katkossa(a, suunta, t)) {
            l.katkossa++;
            return;
        }
        // Each client and direction has a number of its own: the third client, a = 2, uses 4 up
        // and 5 down. With the seed and the index that settles the fate, whatever the other
        // clients send.
        kohtalo k = kaarto::verkko::paketin_kohtalo(ehdot[suunta], siemen, static_cast<std::uint64_t>(a) * 2 + suunta,
                                                     indeksi);
        if (k.katoaa) {
            l.katosi++;
            return;
        }
        // Plain delay and jitter cannot exceed their sum, so anything longer counts as reordered:
        // with 50 and 10 ms set, a delay of 75 is counted.
        if (k.viive_ms > ehdot[suunta].viive_ms + ehdot[suunta].heilunta_ms) l.sekoittui++;
        int kertaa = k.kahdentuu ? 2 : 1;
        if (k.kahdentuu) l.kahdentui++;
        for (int j = 0; j < kertaa; j++) {
            // Tested for each copy, so a duplicated datagram that meets a full queue adds two to
            // jono_taynna.
            if (jono.size() >= jono_max) {
                l.jono_taynna++;
                continue;
            }
            // The copies have separate delays, so the second may leave before the first.
            jono.push(lahto{t + (j ? k.toisen_viive_ms : k.viive_ms), jarjestys++, a, suunta,
                            std::vector<std::uint8_t>(puskuri.begin(), puskuri.begin() + static_cast<long>(n))});
        }
    };

    while (!lopeta) {
        std::int64_t t = nyt_ms();
        if (t >= loppu) break;
        if (katkaistu && !katko_kerrottu) {
            katko_kerrottu = true;
            std::printf("rele: katkaistu %.1f s kohdalla\n", (t - alku) / 1000.0);
            std::fflush(stdout);
        }
        // Everything already due is sent before the wait below. t is read once a round, so what
        // falls due meanwhile goes in the next one.
        while (!jono.empty() && jono.top().aika <= t) {
            // l refers to the entry inside the queue, so the pop has to come after its last use.
            const lahto &l = jono.top();
            asiakas &c = asiakkaat[l.asiakas];
            // Tested again on the way out: a datagram that arrived before a cut but falls due
            // during it is lost too.
            if (katkossa(l.asiakas, l.suunta, t)) {
                c.laske[l.suunta].katkossa++;
            } else {
                // Upwards goes through the client's own connected socket. Downwards goes through
                // the listening socket, so the client gets its answers from the port it sent to.
                ssize_t r = l.suunta == 0 ? send(c.ylos, l.data.data(), l.data.size(), 0)
                                          : sendto(kuulija, l.data.data(), l.data.size(), 0,
                                                   reinterpret_cast<const sockaddr *>(&c.osoite), sizeof c.osoite);
                // A failed send is neither counted nor tried again, as on a real lossy link.
                if (r == static_cast<ssize_t>(l.data.size())) c.laske[l.suunta].meni++;
            }
            jono.pop();
        }
        // Built anew each round as clients may have joined. Entry 0 is the listening socket and
        // entry i belongs to client i - 1.
        std::vector<pollfd> p;
        p.push_back({kuulija, POLLIN, 0});
        for (const asiakas &c : asiakkaat) p.push_back({c.ylos, POLLIN, 0});
        // Sleeps until the next departure or the end of the run, whichever is sooner, unless
        // something arrives. The longest run, 86400 s, is 86400000 ms and fits an int; a negative
        // timeout would wait without limit.
        std::int64_t odota = loppu - t;
        if (!jono.empty()) odota = std::min<std::int64_t>(odota, jono.top().aika - t);
        if (poll(p.data(), p.size(), static_cast<int>(std::max<std::int64_t>(odota, 0))) < 0) {
            // A signal broke the wait and the results in p are not usable, so the loop starts over
            // and looks at the flags.
            if (errno == EINTR) continue;
            kuole("poll epäonnistui");
        }
        // Reads one datagram per socket and round; if more are waiting, the next poll returns at
        // once.
        if (p[0].revents & POLLIN) {
            sockaddr_in mista{};
            socklen_t ml = sizeof mista;
            ssize_t n = recvfrom(kuulija, puskuri.data(), puskuri.size(), 0, reinterpret_cast<sockaddr *>(&mista), &ml);
            if (n >= 0 && static_cast<std::size_t>(n) <= DATAGRAMMI_MAX) {
                // A client is known by address and port together, so two programs on the same
                // machine are two clients.
                int a = -1;
                for (std::size_t i = 0; i < asiakkaat.size(); i++)
                    if (asiakkaat[i].osoite.sin_addr.s_addr == mista.sin_addr.s_addr &&
                        asiakkaat[i].osoite.sin_port == mista.sin_port)
                        a = static_cast<int>(i);
                if (a < 0 && asiakkaat.size() < asiakkaita_max) {
                    int s = socket(AF_INET, SOCK_DGRAM, 0);
                    // Connecting a UDP socket sends nothing. It fixes the host as the peer, so
                    // send needs no address and datagrams from other senders are not received.
                    if (s >= 0 && connect(s, reinterpret_cast<const sockaddr *>(&isanta), sizeof isanta) == 0) {
                        // p was filled before this and holds plain descriptors, so growing the
                        // vector does not disturb the loop below. The new client's socket is first
                        // polled in the next round.
                        asiakkaat.push_back(asiakas{mista, s, {0, 0}, {}});
                        a = static_cast<int>(asiakkaat.size()) - 1;
                    } else if (s >= 0) {
                        close(s);
                    }
                }
                // Datagrams with no client to go to, because the limit is reached or its socket
                // could not be made, are only counted.
                if (a >= 0) ota(a, 0, static_cast<std::size_t>(n));
                else hylatty++;
            }
        }
        for (std::size_t i = 1; i < p.size(); i++) {
            if (!(p[i].revents & POLLIN)) continue;
            ssize_t n = recv(p[i].fd, puskuri.data(), puskuri.size(), 0);
            if (n >= 0 && static_cast<std::size_t>(n) <= DATAGRAMMI_MAX) ota(static_cast<int>(i) - 1, 1, static_cast<std::size_t>(n));
        }
    }
    // Datagrams still waiting in the queue at the end are not sent and appear in no counter but
    // tuli and tavuja, and kahdentui or sekoittui where those applied.
    tulosta(asiakkaat, hylatty);
    for (const asiakas &c : asiakkaat) close(c.ylos);
    close(kuulija);
    return 0;
}
