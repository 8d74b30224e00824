// Headless replay of a scripted match: runs the match launch and a number of
// match frames exactly as the game does, with a fixed seed and the keys of a
// script, and prints the whole match state once per frame. Or the same for a
// match recording, with its own settings, seed, screen size and switches.
#include <allegro.h>
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "lentajat/lentajat.h"
#include "lisat/nakyva.h"
#include "match/match.h"
#include "match/sormenjalki.h"
#include "match/tilannekuva.h"
#include "match/tilannerivi.h"
#include "ohjaimet/kytkimet.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/arpa.h"
#include "state/state.h"
#include "tallenne/levy.h"
#include "tallenne/muoto.h"
#include "tallenne/tallennin.h"

namespace {

// Turns arguments into one of two runs that share the same start-up and the same line printer.
// main checks the arguments, reads the script and settings, builds a scratch run folder and starts
// the game headless. A scripted run then fills Allegro's key array before each peli_ruutu, while a
// recording goes to toista, which feeds stored switches to askel and compares the state with the
// recorded digests. Both launch with laukaisu and then peli_alku, and both call tulosta after each
// frame on the game's global state. Frame lines go to stdout and messages to stderr, so the
// printed state can be compared on its own.
const char *const KAYTTO =
    "usage: kaarto_replay [OPTIONS] DATADIR SETTINGS SEED WxH FRAMES SCRIPT\n"
    "       kaarto_replay [--kytkimet] --tallenne FILE DATADIR\n"
    "\n"
    "  --tallenne FILE   play the match recording FILE: its settings, seed, screen size\n"
    "                    and every frame's switches; its checkpoints and final state\n"
    "                    are checked (exit status 1 and a line on stderr when they differ);\n"
    "                    stderr first names who flew each seat and from which frame\n"
    "  --tietokone LIST  players flown by the computer: '2' (player 2 at level 2) or\n"
    "                    '2:3,4:1' (player:level, level 1..3, 0 = keys); their\n"
    "                    generator is seeded with SEED\n"
    "  --kytkimet        end each line with every player's four switches of the frame,\n"
    "                    k<r>=<heading -><heading +><fire on><fire off> as 0/1\n"
    "\n"
    "  DATADIR   folder holding sk.dat and l.pcx\n"
    "  SETTINGS  a vuoka.rsc to start with ('-' for none: the defaults)\n"
    "  SEED      seed of the rules' generator after start-up\n"
    "  WxH       screen size: 640x480, 800x600 or 1024x768 (sets gmoodi to match)\n"
    "  FRAMES    number of match frames to run (fewer if the match ends)\n"
    "  SCRIPT    key script ('-' for none): lines 'FROM[-TO] KEY_NAME...' holding the keys\n"
    "            in frames FROM..TO (1-based, inclusive); '#' starts a comment\n"
    "\n"
    "Prints one line per frame, fields as name=value separated by blanks, in this order:\n"
    "  f=<frame>\n"
    "  for each record a, b, c, d: <r>.nopeus <r>.nopeusaset <r>.energia <r>.perusenergia\n"
    "    <r>.kaantyvyys <r>.peruskaantyvyys <r>.muoto <r>.konetyyppi <r>.kantomatka\n"
    "    <r>.peruskantomatka <r>.hajonta <r>.jakopisteet <r>.paikkax <r>.paikkay <r>.suunta\n"
    "    <r>.ammusnopeus <r>.ammuspaikka <r>.lentaa <r>.perusnopeus <r>.hyppyx <r>.hyppyy\n"
    "    <r>.lentajaelossa <r>.tulitauko <r>.bonusaika <r>.pistemaara <r>.pudotettu\n"
    "  then hyp<r> hs<r> hv<r> soit<r> <r>ampuu for each record\n"
    "  then ammukset<r>[i]=suunta,paikkax,paikkay,kaytossa,ika for each record and i = 0..8\n"
    "  then o=o1,o2,o3,o4,o5,o6,o7 bonussuunta kunpeliloppuu loppu=<1 if the match ends> crc=<CRC-32 of buffer2>\n"
    "Doubles are printed with %.17g.\n";

// Allegro's key constants by name.
std::map<std::string, int> nappinimet() {
    std::map<std::string, int> m;
// Builds the name and the constant from one token, so the two cannot drift apart: NAPPI(A) stores
// KEY_A under "KEY_A". A key left out of the list below is unknown to scripts, and lue_skripti
// rejects its name.
#define NAPPI(n) m["KEY_" #n] = KEY_##n;
    NAPPI(A) NAPPI(B) NAPPI(C) NAPPI(D) NAPPI(E) NAPPI(F) NAPPI(G) NAPPI(H) NAPPI(I) NAPPI(J) NAPPI(K)
    NAPPI(L) NAPPI(M) NAPPI(N) NAPPI(O) NAPPI(P) NAPPI(Q) NAPPI(R) NAPPI(S) NAPPI(T) NAPPI(U) NAPPI(V)
    NAPPI(W) NAPPI(X) NAPPI(Y) NAPPI(Z) NAPPI(0) NAPPI(1) NAPPI(2) NAPPI(3) NAPPI(4) NAPPI(5) NAPPI(6)
    NAPPI(7) NAPPI(8) NAPPI(9) NAPPI(F1) NAPPI(ESC) NAPPI(ENTER) NAPPI(SPACE) NAPPI(LEFT) NAPPI(RIGHT)
    NAPPI(UP) NAPPI(DOWN) NAPPI(RCONTROL) NAPPI(RSHIFT) NAPPI(LCONTROL) NAPPI(LSHIFT) NAPPI(PLUS_PAD)
    NAPPI(MINUS_PAD) NAPPI(DEL) NAPPI(ENTER_PAD)
#undef NAPPI
    return m;
}

// One script line: the keys in napit are held from frame alku to frame loppu, both included. Once
// lue_skripti has accepted it, 1 <= alku <= loppu holds; napit is empty if the line gave a range
// and no keys.
struct skriptirivi {
    int alku, loppu;
    std::vector<int> napit;
};

// Appends the script's lines to rivit in file order. "-" succeeds with nothing added. False means
// the file did not open or a line was bad; a bad line is also reported here with its number,
// before the caller's own message.
bool lue_skripti(const char *nimi, std::vector<skriptirivi> &rivit) {
    if (std::strcmp(nimi, "-") == 0) return true;
    std::ifstream f(nimi);
    if (!f) return false;
    auto nimet = nappinimet();
    std::string rivi;
    int n = 0;
    while (std::getline(f, rivi)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file.
        n++;
        auto risu = rivi.find('#');
        if (risu != std::string::npos) rivi.resize(risu);
        std::istringstream ss(rivi);
        std::string kehys;
        if (!(ss >> kehys)) continue;
        // Zeroed so that a first word with no number in it leaves alku at 0 and fails the range
        // test below.
        skriptirivi r{};
        // The count of numbers read tells the two forms apart: "12-20" gives 2 and keeps both
        // ends, "12" gives 1 and becomes 12..12.
        if (std::sscanf(kehys.c_str(), "%d-%d", &r.alku, &r.loppu) == 1) r.loppu = r.alku;
        if (r.alku < 1 || r.loppu < r.alku) {
            std::fprintf(stderr, "%s:%d: bad frame range '%s'\n", nimi, n, kehys.c_str());
            return false;
        }
        std::string nappi;
        while (ss >> nappi) {
            auto it = nimet.find(nappi);
            if (it == nimet.end()) {
                std::fprintf(stderr, "%s:%d: unknown key '%s'\n", nimi, n, nappi.c_str());
                return false;
            }
            r.napit.push_back(it->second);
        }
        rivit.push_back(r);
    }
    return true;
}

// Prints the state as it stands at the call, so it has to come after the frame has been run; the
// CRC too is taken from buffer2 at that moment. kehys is the 1-based frame number.
void tulosta(int kehys, bool loppu, bool kytkimet) {
    using namespace kaarto;
    std::string s = "f=" + std::to_string(kehys) + tilannerivi();
    char t[64];
    std::snprintf(t, sizeof t, " loppu=%d crc=%08x", loppu ? 1 : 0, static_cast<unsigned>(kuvan_crc(buffer2)));
    s += t;
    if (kytkimet) {
        const char kirjain[4] = {'a', 'b', 'c', 'd'};
        for (int i = 0; i < 4; i++) {
            const kaarto::kytkimet &k = kytkin[i];
            std::snprintf(t, sizeof t, " k%c=%d%d%d%d", kirjain[i], k.miinus, k.plus, k.tuli_paalle, k.tuli_pois);
            s += t;
        }
    }
    std::puts(s.c_str());
}

// Who flew each seat when, on stderr: the person named for it (a network
// match: the machine and the name), a computer pilot's level, and each change.
void kerro_istujat(const kaarto::tallenne::otsake &o) {
    using namespace kaarto::tallenne;
    // Goes through all the changes once per seat, so that each seat gets a single line with its
    // changes in recorded order. Level 0 stands for a person, any other value for a computer pilot
    // of that level.
    for (int s = 0; s < PAIKKOJA; s++) {
        const otsake::istuja &p = o.istujat[s];
        std::string kuka = o.koneita == 0 ? "a person" : "\"" + kaarto::lisat::lainaus(p.nimi, 40) + "\" at machine " + std::to_string(p.kone);
        // The temporary string behind c_str() lives until the end of the whole fprintf call, so
        // the pointer is still valid while it prints.
        std::fprintf(stderr, "seat %d: %s", s + 1,
                     o.lentajat[s] ? ("computer pilot level " + std::to_string(o.lentajat[s])).c_str() : kuka.c_str());
        for (const vaihto &v : o.vaihdot)
            if (v.paikka == s)
                std::fprintf(stderr, "; from frame %u %s", v.ruutu + 1,
                             v.taso ? ("computer pilot level " + std::to_string(v.taso)).c_str() : kuka.c_str());
        std::fprintf(stderr, "\n");
    }
}

// Plays the recording t (read and checked) from the launch; prints every
// frame. 0 when every checkpoint and the final state agree.
int toista(const kaarto::tallenne::tallenne &t, bool kytkimet) {
    using namespace kaarto;
    kerro_istujat(t.o);
    // The header is taken over and the screen size set before the launch, and the recorded
    // starting state is restored after it, when the match exists. A non-empty text from
    // palauta_alkutila is the reason it could not be restored, and nothing is played.
    tallenne::ota_otsake(t.o);
    platform::aseta_tila(t.o.leveys, t.o.korkeus);
    laukaisu();
    peli_alku();
    const std::string syy = tallenne::palauta_alkutila(t.o);
    if (!syy.empty()) {
        std::fprintf(stderr, "tallennetta ei voi toistaa: %s\n", syy.c_str());
        return 1;
    }
    tallenne::purkaja p(t.ruudut, t.ruutuja);
    std::uint32_t n = 0;
    // r receives the next frame's packed switches; the loop ends when the unpacker has no more.
    for (std::uint32_t r; p.seuraava(r);) {
        n++;
        const bool loppu = askel(tallenne::syotteeksi(r), true);
        // Printed before the checks, so the frame where a difference is found is still in the
        // output.
        tulosta(static_cast<int>(n), loppu, kytkimet);
        // Checkpoint i belongs to frame (i + 1) * TARKISTUSVALI: were the interval 100, frame 200
        // would be compared with tarkistukset[1]. Just the low 16 bits of the digest are compared.
        // The last frame is left out, even on a multiple, as the final state is compared after the
        // loop.
        if (n % tallenne::TARKISTUSVALI == 0 && n < t.ruutuja &&
            static_cast<std::uint16_t>(tilan_tiiviste()) != t.tarkistukset[n / tallenne::TARKISTUSVALI - 1]) {
            std::fprintf(stderr, "the match goes otherwise than recorded at frame %u\n", n);
            return 1;
        }
        // An end of the match on the last recorded frame is fine; an earlier one means the replay
        // has diverged, with recorded frames still left over.
        if (loppu && n != t.ruutuja) {
            std::fprintf(stderr, "the match ends at frame %u, recorded to %u\n", n, t.ruutuja);
            return 1;
        }
    }
    if (!tallenne::sama_loppu(tallenne::loppu_nyt(), t.l)) {
        std::fprintf(stderr, "the final state differs from the recorded one\n");
        return 1;
    }
    std::fprintf(stderr, "%u frames, the final state as recorded\n", n);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    using namespace kaarto;
    // All zero, so a seat that --tietokone does not name is flown by keys.
    int tasot[PELAAJIA_MAX] = {};
    bool kytkimet = false;
    std::string tallenteesta;
    const option valinnat[] = {{"tietokone", required_argument, nullptr, 't'},
                               {"kytkimet", no_argument, nullptr, 'k'},
                               {"tallenne", required_argument, nullptr, 'r'},
                               {nullptr, 0, nullptr, 0}};
    for (int c; (c = getopt_long(argc, argv, "", valinnat, nullptr)) != -1;) {
        std::string virhe;
        if (c == 't' && !lentajat::lue_valinta(optarg, tasot, virhe)) {
            std::fprintf(stderr, "--tietokone: %s\n", virhe.c_str());
            return 2;
        }
        if (c == 'k') kytkimet = true;
        if (c == 'r') {
            tallenteesta = optarg;
            // Made absolute now, because the working folder changes to the scratch folder before
            // the recording is opened.
            if (tallenteesta[0] != '/') {
                char cwd[4096];
                if (getcwd(cwd, sizeof cwd)) tallenteesta = std::string(cwd) + "/" + tallenteesta;
            }
        }
        if (c == '?') {
            std::fputs(KAYTTO, stderr);
            return 2;
        }
    }
    // Drops the options so that argv[1] is the first operand: after a lone --kytkimet optind is 2
    // and both move by one. The counts below include argv[0]: six operands make 7, DATADIR alone
    // makes 2.
    argc -= optind - 1;
    argv += optind - 1;
    if (tallenteesta.empty() ? argc != 7 : argc != 2) {
        std::fputs(KAYTTO, stderr);
        return 2;
    }
    const std::string kansio = argv[1];
    // A recording brings its own settings, seed, size and switches.
    const char *aset = "-", *siem = "0", *koko = "640x480", *ruut = "0", *skri = "-";
    // With a recording the defaults above stay, and they pass the checks below: an accepted size,
    // no settings and no script. toista later sets the size from the recording's header.
    if (tallenteesta.empty()) aset = argv[2], siem = argv[3], koko = argv[4], ruut = argv[5], skri = argv[6];
    unsigned siemen = static_cast<unsigned>(std::strtoul(siem, nullptr, 10));
    int w = 0, h = 0, ruutuja = std::atoi(ruut);
    // Just these three sizes pass, which is what lets the choice of gmoodi further down treat
    // anything else as 1024x768.
    if (std::sscanf(koko, "%dx%d", &w, &h) != 2 || !((w == 640 && h == 480) || (w == 800 && h == 600) ||
                                                        (w == 1024 && h == 768))) {
        std::fprintf(stderr, "bad screen size '%s'\n%s", koko, KAYTTO);
        return 2;
    }
    std::vector<skriptirivi> skripti;
    // The script and the settings are read here, before chdir, so relative paths are still taken
    // from the caller's folder.
    if (!lue_skripti(skri, skripti)) {
        std::fprintf(stderr, "cannot read the key script '%s'\n", skri);
        return 2;
    }
    std::string asetukset;
    if (std::strcmp(aset, "-") != 0) {
        std::ifstream f(aset, std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "cannot read the settings '%s'\n", aset);
            return 2;
        }
        std::stringstream ss;
        ss << f.rdbuf();
        asetukset = ss.str();
    }

    // A scratch folder with the data and the settings, as the game's run folder.
    char malli[] = "/tmp/kaarto-replay-XXXXXX";
    if (!mkdtemp(malli)) return 2;
    const std::string tyo = malli;
    for (const char *nimi : {"sk.dat", "l.pcx"}) {
        std::string lahde = kansio + "/" + nimi;
        // A relative link target would be looked up from the scratch folder that holds the link,
        // so it is made absolute first.
        if (lahde[0] != '/') {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd)) lahde = std::string(cwd) + "/" + lahde;
        }
        if (symlink(lahde.c_str(), (tyo + "/" + nimi).c_str()) != 0) return 2;
    }
    // A settings file that was given is written even when it is empty; with "-" no vuoka.rsc is
    // made and the game starts from its defaults.
    if (!asetukset.empty() || std::strcmp(aset, "-") != 0)
        std::ofstream(tyo + "/vuoka.rsc", std::ios::binary) << asetukset;
    if (chdir(tyo.c_str()) != 0) return 2;

    // SYSTEM_NONE starts Allegro without a system driver, so no display is needed.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    platform::kayta_paatonta();
    int tila = kaynnistys();
    // The path is the fixed template with six characters filled in, so it holds no quote that
    // could end the quoting early. Being absolute, it also works with the scratch folder as the
    // working folder.
    std::string siivous = "rm -rf '" + tyo + "'";
    if (tila != 0) {
        std::system(siivous.c_str());
        return tila;
    }
    if (!tallenteesta.empty()) {
        tallenne::tallenne t;
        std::string syy = tallenne::lue_tiedosto(tallenteesta, sormenjalki(), t);
        // A recording that cannot be read gives status 1, as a diverging one does; wrong usage
        // gives 2. Both ways go on to the same release and clean-up.
        if (!syy.empty()) {
            std::fprintf(stderr, "cannot play '%s': %s\n", tallenteesta.c_str(), syy.c_str());
            tila = 1;
        } else {
            tila = toista(t, kytkimet);
        }
        vapauta_kaikki();
        std::system(siivous.c_str());
        return tila;
    }
    // Set after kaynnistys, so the size from the command line replaces whatever gmoodi held after
    // start-up.
    gmoodi = w == 640 ? 1 : w == 800 ? 2 : 3;
    platform::aseta_tila(w, h);
    // Seeded after start-up and right before the launch, so numbers drawn during start-up do not
    // shift the match. The pilots' generator gets the same seed separately.
    kylva_ottelu(siemen);
    for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, tasot[i]);
    lentajat::aseta_siemen(siemen);
    laukaisu();
    peli_alku();
    // Frames count from 1 like the script's ranges. FRAMES of 0, or text that is no number, runs
    // none and still exits with 0.
    for (int n = 1; n <= ruutuja; n++) {
        // All keys are released before each frame, so a key is down just in the frames whose lines
        // name it. Overlapping lines add up: with "1-10 KEY_A" and "5 KEY_B", frame 5 holds both
        // and frame 6 holds KEY_A alone.
        for (int k = 0; k < KEY_MAX; k++) key[k] = 0;
        for (const skriptirivi &r : skripti)
            if (r.alku <= n && n <= r.loppu)
                for (int k : r.napit) key[k] = 1;
        bool loppu = peli_ruutu();
        tulosta(n, loppu, kytkimet);
        // Leaves after printing, so the frame that ends the match is the last line, with loppu=1.
        if (loppu) break;
    }
    vapauta_kaikki();
    std::system(siivous.c_str());
    return 0;
}
