// One network match through ENet and the test relay (see udpajo.h).
#include "udpajo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "tallenne/levy.h"
#include "tallenne/muoto.h"
#include "tallenne/tallennin.h"
#include "udpkone.h"
#include "verkko/istunto.h"
#include "verkko/kuljetus.h"
#include "verkko/ottelupeli.h"
#include "verkko/raportti.h"

namespace kaarto::verkko::udp {

namespace {

// The names are shared with aja_udp, which builds the same kone-K paths itself: machine 2 with
// ".ktl" gives kone-2.ktl in the run's folder. Change both together.
std::string koneen(const std::string &kansio, int kone, const char *mika) {
    return kansio + "/kone-" + std::to_string(kone) + mika;
}

// One machine, in a process of its own: the lobby, then the match at 60
// frames a second, hearing the transport every millisecond in between.
// Never returns.
// The host (portti 0) writes its port into `putki`; another machine joins
// the relay's port `portti`.
[[noreturn]] void kone(const ajon_ehdot &e, void (*aloita)(int, unsigned), int portti, int putki,
                       const std::string &kansio) {
    // 0 can stand for the host because aja goes on to the joining machines only with a relay port
    // above 0.
    const bool isanta = portti == 0;
    std::string syy;
    std::unique_ptr<kuljetus> k;
    if (isanta) {
        std::uint16_t saatu = 0;
        k = isannoi(0, PELAAJAKONEITA_MAX, syy, &saatu);
        // The port goes out even on failure, as -1, because aja sits in read until something comes
        // or the pipe closes; it takes 0 or less as no host.
        int v = k ? saatu : -1;
        if (write(putki, &v, sizeof v) != sizeof v || !k) _exit(3);
    } else {
        k = liity("127.0.0.1", static_cast<std::uint16_t>(portti), syy);
        if (!k) _exit(3);
    }
    close(putki);
    // The match has to stand before the lobby: the host's aula takes its settings from
    // ottelun_asetukset_nyt.
    aloita(e.koneita, e.siemen);
    ottelun_sopimus sopimus;
    if (!aula(*k, isanta, {"matriisi", e.koneita, e.viive, 20}, sopimus, syy)) _exit(3);

    koneen_tulos t;
    t.kone = sopimus.oma_kone;
    t.viive = sopimus.viive;
    verkkotallenne tallenne_(tallenne::otsake_nyt());
    std::map<int, std::uint64_t> tiivisteet;
    ottelupeli peli;
    peli.piirra = false;
    if (t.kone == e.vikakone) peli.vika_ruutu = e.vikaruutu;
    istunto::koukut h;
    // The hooks are handed to the session's constructor, yet epatahti asks the session for its
    // current frame, so they reach it through this pointer, set once the session exists.
    istunto *ist = nullptr;
    h.vahvistettu = [&](int r, const ruudun_kytkimet &kk, std::uint64_t hh) {
        tallenne_.vahvistettu(r, kk, hh);
        // A frame confirmed again after a repair replaces its earlier hash, so the file holds the
        // last one.
        tiivisteet[r] = hh;
    };
    h.epatahti = [&](int r) {
        // Only the first difference is kept and reported; aja_udp finds the report by this frame
        // number.
        if (t.epatahti >= 0) return;
        t.epatahti = r;
        t.epatahti_nyt = ist->nykyinen();
        tallenne_.kirjoita_raportti(kansio, r, t.kone);
    };
    h.korjattu = [&](int r) { t.korjaus = r; };
    istunto s(*k, peli, sovitut_asetukset(sopimus), h);
    ist = &s;
    pelaa(s, isanta, sopimus, e.ruutuja);
    const istunnon_tilastot &st = s.tilastot();
    t.ruutuja = st.ruutuja;
    t.odotuksia = st.odotuksia;
    t.tahdistuksia = st.tahdistuksia;
    t.kelauksia = st.kelauksia;
    t.korjauksia = st.korjauksia;
    // The result's table has 33 places, so longer replays than 32 frames are not carried over.
    for (std::size_t i = 0; i < st.kelauspituus.size() && i < 33; i++) t.kelauspituus[i] = st.kelauspituus[i];
    t.vahvistettu = s.vahvistettu();
    t.loppuruutu = s.loppu().ruutu;
    t.kiertoaika_ms = st.kiertoaika_ms;
    t.loppui = s.loppu().loppui;
    tallenne::kirjoita_tiedosto(koneen(kansio, t.kone, ".ktl"), tallenne::kirjoita(tallenne_.tallenne_nyt()));
    if (std::FILE *f = std::fopen(koneen(kansio, t.kone, ".tiivisteet").c_str(), "w")) {
        for (const auto &[r, hh] : tiivisteet) std::fprintf(f, "%d %016llx\n", r, static_cast<unsigned long long>(hh));
        std::fclose(f);
    }
    // Written whole under another name and renamed: a reader never sees half.
    const std::string nimi = koneen(kansio, t.kone, ".tulos");
    if (std::FILE *f = std::fopen((nimi + ".uusi").c_str(), "wb")) {
        // Raw bytes, read back by memcpy in the same program: koneen_tulos must hold plain values
        // only, no strings or pointers. A file of another size counts as an unfinished machine.
        std::fwrite(&t, sizeof t, 1, f);
        std::fclose(f);
        std::rename((nimi + ".uusi").c_str(), nimi.c_str());
    }
    s.kuuntele();
    k.reset();  // lets the peers go
    // _exit runs no destructors, hence the reset above, and no atexit handlers: siivoa, inherited
    // over fork, would otherwise start removing the parent's folder.
    _exit(0);
}

pid_t kaynnista_rele(const std::string &rele, const ajon_ehdot &e, int isannan_portti, const std::string &kansio) {
    // 3600 frames give 120, which is 15 more than the 105 seconds aja allows the machines.
    const int kesto = e.ruutuja / 60 + 60;
    char katoaa[32], viive[16], heilunta[16], siemen[16], isanta[32], kesto_s[16];
    std::snprintf(katoaa, sizeof katoaa, "%.4f", e.katoaa);
    // Half the round trip each way: 100 becomes 50, and an odd 25 becomes 12.
    std::snprintf(viive, sizeof viive, "%d", e.kierto_ms / 2);
    std::snprintf(heilunta, sizeof heilunta, "%d", e.heilunta_ms);
    std::snprintf(siemen, sizeof siemen, "%u", e.siemen);
    std::snprintf(isanta, sizeof isanta, "127.0.0.1:%d", isannan_portti);
    std::snprintf(kesto_s, sizeof kesto_s, "%d", kesto);
    const std::string porttitiedosto = kansio + "/releportti", tuloste = kansio + "/rele.out";
    pid_t p = fork();
    if (p != 0) return p;
    int fd = open(tuloste.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        // The relay's standard output becomes rele.out, where aja reads the counters at the end.
        dup2(fd, 1);
        close(fd);
    }
    execl(rele.c_str(), rele.c_str(), "--kuuntele", "0", "--portti-tiedosto", porttitiedosto.c_str(), "--isanta", isanta,
          "--viive", viive, "--heilunta", heilunta, "--katoaa", katoaa, "--siemen", siemen, "--kesto", kesto_s,
          static_cast<char *>(nullptr));
    // Reached only when execl fails; aja then notices that no port file appears.
    _exit(127);
}

// Waits for a process until the deadline, then kills it.
bool odota(pid_t p, std::int64_t loppu_us) {
    for (;;) {
        int tila = 0;
        pid_t r = waitpid(p, &tila, WNOHANG);
        if (r == p) return WIFEXITED(tila) && WEXITSTATUS(tila) == 0;
        if (r < 0) return false;
        if (nyt_us() > loppu_us) {
            kill(p, SIGKILL);
            waitpid(p, &tila, 0);
            return false;
        }
        nuku_us(20000);
    }
}

}  // namespace

bool aja(const ajon_ehdot &e, void (*aloita)(int, unsigned), const std::string &kansio, const std::string &rele,
         double &ylos, double &alas, double &sekunteja, std::string &virhe) {
    ylos = alas = 0;
    sekunteja = 0;
    // The host first: its port, then the relay in front of it, then the others through the relay.
    int putki[2];
    if (pipe(putki) != 0) {
        virhe = "putkea ei saatu";
        return false;
    }
    std::vector<pid_t> koneet;
    pid_t p = fork();
    if (p == 0) kone(e, aloita, 0, putki[1], kansio);
    // With the parent's copy of the write end closed, read ends if the host dies before writing;
    // left open, it would wait forever.
    close(putki[1]);
    koneet.push_back(p);
    int portti = -1;
    if (read(putki[0], &portti, sizeof portti) != sizeof portti) portti = -1;
    close(putki[0]);
    if (portti <= 0) {
        odota(p, nyt_us() + 5000000);
        virhe = "isännän porttia ei saatu";
        return false;
    }
    pid_t rp = kaynnista_rele(rele, e, portti, kansio);
    const std::int64_t rele_alkoi = nyt_us();
    int releportti = 0;
    // At most 200 rounds of 20 ms, about 4 s; a missing or still empty file reads as 0 and is
    // tried again.
    for (int i = 0; i < 200 && !releportti; i++) {
        std::ifstream f(kansio + "/releportti");
        if (!(f >> releportti)) releportti = 0;
        if (!releportti) nuku_us(20000);
    }
    bool hyva = releportti > 0;
    if (!hyva) virhe = "välittäjä ei käynnistynyt";
    for (int i = 1; i < e.koneita && hyva; i++) {
        // Joining machines report no port; the pipe only gives kone a descriptor to close.
        int tyhja[2];
        if (pipe(tyhja) != 0) break;
        close(tyhja[0]);
        pid_t c = fork();
        if (c == 0) kone(e, aloita, releportti, tyhja[1], kansio);
        close(tyhja[1]);
        koneet.push_back(c);
        // Machines join in order, so machine i is the i-th through the relay.
        nuku_us(50000);
    }
    // One deadline for all the machines: 3600 frames give 60 + 45 = 105 s. The LL matters for long
    // runs: a million frames make about 16.7 thousand million microseconds, past 32 bits.
    const std::int64_t loppu = nyt_us() + (e.ruutuja / 60 + 45) * 1000000LL;
    // odota stands first so that it runs for every machine; after hyva && it would be skipped once
    // one had failed, leaving the rest unreaped.
    for (pid_t k : koneet) hyva = odota(k, loppu) && hyva;
    sekunteja = (nyt_us() - rele_alkoi) / 1e6;
    kill(rp, SIGTERM);
    // The counters are read only once the relay has gone.
    odota(rp, nyt_us() + 5000000);
    if (!hyva && virhe.empty()) virhe = "kone ei päättänyt ottelua";
    // The relay's counters: each client's bytes up (to the host) and down.
    std::ifstream f(kansio + "/rele.out");
    std::string rivi;
    int suunta = 0;
    while (std::getline(f, rivi)) {
        std::istringstream r(rivi);
        std::string a, b;
        r >> a >> b;
        if (b != "ylos" && b != "alas") continue;
        std::string sana;
        std::uint64_t tavuja = 0;
        while (r >> sana)
            if (sana == "tavuja") r >> tavuja;
        suunta = b == "ylos" ? 0 : 1;
        const double maara = static_cast<double>(tavuja);
        // Totals of the busiest link, not a sum: clients with 9000 and 12000 bytes give 12000.
        // aja_udp divides by sekunteja.
        if (suunta == 0) ylos = std::max(ylos, maara);
        else alas = std::max(alas, maara);
    }
    return hyva;
}

}  // namespace kaarto::verkko::udp
