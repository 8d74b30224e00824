// Computer pilots. Each frame a pilot picks a target, steers to where its shots
// meet the target (or to the bonus bomb when that is worth more), fires when a
// shot fired now would pass through the target's hit box, and overrides all of
// that when the pull-out from the next step would touch the ground band or the
// top edge. Lower levels see the others late, aim with an error and fire
// looser.
#include "lentajat/lentajat.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto::lentajat {

namespace {

struct tasoarvot {
    int viive;            // frames late the pilot sees the other planes
    double virhe;         // width of the aim error, heading units
    int virhevali;        // frames between new aim errors
    double tulivara;      // fires when a shot passes this close to the hit box (px)
    bool ennakoi_kaarto;  // predicts the target's turn when judging a shot
    double ennakko;       // share of the lead taken when steering
    double vara;          // clearance kept from the ground band and the top edge (px)
    bool tuntee_pampulan; // knows which bomb is worth the detour
};

const tasoarvot TASOT[TASO_MAX] = {
    {14, 28.0, 20, 14.0, false, 0.3, 14.0, false},
    {6, 10.0, 25, 5.0, false, 0.9, 12.0, true},
    {0, 0.0, 1, 1.0, true, 1.0, 10.0, true},
};

// The pilots' own generator (splitmix64): never the C library's.
struct generaattori {
    std::uint64_t tila = 0;
    std::uint64_t seuraava() {
        std::uint64_t z = (tila += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double tasan() { return static_cast<double>(seuraava() >> 11) * 0x1p-53; }  // 0 <= r < 1
};

// What a pilot sees of one plane in one frame.
struct havainto {
    double x, y, v;
    int suunta;
    bool maali;  // flying with its pilot aboard: a target worth a shot
};

constexpr int HISTORIA = 32;  // frames remembered, more than the longest delay
havainto historia[HISTORIA][PELAAJIA_MAX];
long nahty = 0;  // frames recorded since the launch

struct muisti {
    generaattori sat;
    double virhe = 0.0;
    int virheika = 0;
    int kohde = -1;
};
muisti muistit[PELAAJIA_MAX];

int tasot[PELAAJIA_MAX];
std::uint64_t seuraava_siemen = 1;

// The motion's cos and sin of each heading, the very values the flight uses.
struct suuntataulu {
    double c[256], s[256];
    suuntataulu() {
        for (int h = 0; h < 256; h++) {
            c[h] = std::cos(h * SUUNTAKERROIN);
            s[h] = std::sin(h * SUUNTAKERROIN);
        }
    }
};
const suuntataulu &suunnat() {
    static const suuntataulu t;
    return t;
}

constexpr double KIERROS = 255.0;  // heading units of a full turn in motion

// Heading difference to (-127.5, 127.5].
double ero(double kohde, double h) {
    double e = std::fmod(kohde - h, KIERROS);
    if (e > KIERROS / 2) e -= KIERROS;
    if (e <= -KIERROS / 2) e += KIERROS;
    return e;
}

double kulma(double dx, double dy) {
    double u = std::atan2(dy, dx) / SUUNTAKERROIN;
    return u < 0 ? u + KIERROS : u;
}

// One frame's turn exactly as the controls do it.
int kaanna(int h, bool miinus, bool plus, int r) {
    if (miinus) {
        h -= r;
        if (h < 0) h = 255;
    }
    if (plus) {
        h += r;
        if (h > 255) h = 0;
    }
    return h;
}

struct ohjaus {
    bool miinus = false, plus = false;
};

ohjaus kohti(int h, double kohde, int r) {
    ohjaus o;
    double e = ero(kohde, h);
    if (e > r / 2.0) o.plus = true;
    else if (e < -r / 2.0) o.miinus = true;
    return o;
}

// Pulling out toward straight up (from the ground) or straight down (from the
// top edge): the least clearance on the way, until the plane no longer closes.
double vara_maasta(double y, int h, double v, int r, int H) {
    const suuntataulu &t = suunnat();
    double pienin = (H - 20) - y;
    for (int n = 0; n < 300 && t.s[h] > 0; n++) {
        ohjaus o = kohti(h, 192, r);
        if (!o.miinus && !o.plus) o.miinus = true;
        h = kaanna(h, o.miinus, o.plus, r);
        y += t.s[h] * v / 2.0;
        pienin = std::min(pienin, (H - 20) - y);
    }
    return pienin;
}

double vara_katosta(double y, int h, double v, int r) {
    const suuntataulu &t = suunnat();
    double pienin = y;
    for (int n = 0; n < 300 && t.s[h] < 0; n++) {
        ohjaus o = kohti(h, 64, r);
        if (!o.miinus && !o.plus) o.plus = true;
        h = kaanna(h, o.miinus, o.plus, r);
        y += t.s[h] * v / 2.0;
        pienin = std::min(pienin, y);
    }
    return pienin;
}

// The plane's horizontal distance the short way round (planes wrap at W + 20).
double lyhyin(double dx, int W) {
    const double jakso = W + 20.0;
    dx = std::fmod(dx, jakso);
    if (dx > jakso / 2) dx -= jakso;
    if (dx < -jakso / 2) dx += jakso;
    return dx;
}

// The other plane as the pilot sees it: `viive` frames late, carried forward
// along its heading to now.
havainto nakyma(int j, int viive) {
    long n = std::max(0L, nahty - 1 - viive);
    havainto h = historia[n % HISTORIA][j];
    long myohassa = nahty - 1 - n;
    const suuntataulu &t = suunnat();
    h.x += t.c[h.suunta] * h.v / 2.0 * myohassa;
    h.y += t.s[h.suunta] * h.v / 2.0 * myohassa;
    return h;
}

// Heading change of plane j in the last frame it was seen, within a turn rate.
int kaarto(int j, int viive) {
    long n = nahty - 1 - viive;
    if (n < 1) return 0;
    const havainto &nyt = historia[n % HISTORIA][j], &ennen = historia[(n - 1) % HISTORIA][j];
    int dh = nyt.suunta - ennen.suunta;
    if (dh > 127) dh -= 256;
    if (dh < -127) dh += 256;
    return std::abs(dh) <= 13 ? dh : 0;
}

// How close a shot fired now at heading h comes to plane j's hit box over its
// life, judged against j's seen path (with its turn when `dh` is given).
double ohi(const pelaaja &k, int h, const havainto &m, int dh, int W) {
    const suuntataulu &t = suunnat();
    double px = k.paikkax + 10.0, py = k.paikkay + 5.0;
    const double vs = k.ammusnopeus;
    double tx = m.x, ty = m.y;
    int th = m.suunta;
    double paras = 1e9;
    for (int n = 1; n <= k.kantomatka; n++) {
        if (dh) {
            th += dh;
            if (th < 0) th += 255;
            if (th > 255) th -= 255;
        }
        tx += t.c[th] * m.v / 2.0;
        ty += t.s[th] * m.v / 2.0;
        // Distance to the box tx-10..tx+20, ty..ty+8 (0 inside).
        double ex = std::max({tx - 10.0 - px, 0.0, px - (tx + 20.0)});
        double ey = std::max({ty - py, 0.0, py - (ty + 8.0)});
        paras = std::min(paras, std::max(ex, ey));
        if (paras == 0.0) break;
        if (tx > W + 9) tx = -10.0;
        if (tx < -11.0) tx = W + 8;
        px += vs * t.c[h] / 2.0;
        if (px > W) px = 1.0;
        if (px < 0.0) px = W - 1;
        py += vs * t.s[h] / 2.0;
    }
    return paras;
}

// Heading that meets a point moving at (vx, vy) from (dx, dy) away, at speed s;
// the frames it takes in `m`.
double tapaaminen(double dx, double dy, double vx, double vy, double s, double &m) {
    double aa = vx * vx + vy * vy - s * s, bb = 2 * (dx * vx + dy * vy), cc = dx * dx + dy * dy;
    if (aa < -1e-9) {
        double diskr = bb * bb - 4 * aa * cc;
        m = (-bb - std::sqrt(std::max(0.0, diskr))) / (2 * aa);
    } else {
        m = std::sqrt(cc) / std::max(s, 0.5);
    }
    if (m < 0) m = 0;
    return kulma(dx + vx * m, dy + vy * m);
}

// What the bomb's type is worth to this plane (0 = not worth a detour).
int pampulan_arvo(const pelaaja &k, bool tuntee) {
    if (!tuntee) return 2;
    switch (o[3]) {
        case 1: case 2: case 3: return 4;  // harder hits
        case 4: return 5;                  // everyone else down to 1 energy
        case 5: return k.energia * 2 < k.perusenergia ? 4 : 0;
        case 0: return 2;
        case 6: return k.muoto == 0 ? 1 : 0;
        default: return 0;                 // a blank
    }
}

void lenna(int i, kytkimet &kyt) {
    const pelaaja &k = kone[i];
    muisti &mu = muistit[i];
    const tasoarvot &ta = TASOT[tasot[i] - 1];
    const suuntataulu &t = suunnat();
    const int W = platform::leveys(), H = platform::korkeus();
    const int r = std::max(1, k.kaantyvyys);
    const double v = k.nopeus;

    if (--mu.virheika <= 0) {
        mu.virhe = (mu.sat.tasan() - 0.5) * ta.virhe;
        mu.virheika = ta.virhevali;
    }

    // The target: the nearest enemy plane, counting the turn needed to face it.
    int kohde = -1;
    double paras = 1e18;
    havainto nahdyt[PELAAJIA_MAX];
    for (int j = 0; j < PELAAJIA_MAX; j++) {
        if (j == i || !mukana(j, pelaajia)) continue;
        nahdyt[j] = nakyma(j, ta.viive);
        if (!nahdyt[j].maali) continue;
        double dx = lyhyin(nahdyt[j].x - k.paikkax, W), dy = nahdyt[j].y - k.paikkay;
        double hinta = std::hypot(dx, dy) + 1.2 * std::fabs(ero(kulma(dx, dy), k.suunta));
        if (j == mu.kohde) hinta -= 40.0;
        if (hinta < paras) {
            paras = hinta;
            kohde = j;
        }
    }
    mu.kohde = kohde;

    const double s = k.ammusnopeus / 2.0;
    double halu;  // the heading wanted
    bool suunta_valittu = false;
    double kohteen_matka = 1e9;
    if (kohde >= 0) {
        const havainto &m = nahdyt[kohde];
        const double vx = t.c[m.suunta] * m.v / 2.0, vy = t.s[m.suunta] * m.v / 2.0;
        // The shot starts at the plane + (10, 5) and is first tested after the
        // target has moved once; aim at the middle of the box, (5, 4) from its corner.
        double dx = lyhyin(m.x + vx + 5.0 - (k.paikkax + 10.0), W);
        double dy = m.y + vy + 4.0 - (k.paikkay + 5.0);
        kohteen_matka = std::hypot(dx, dy);
        double aika;
        halu = tapaaminen(dx, dy, vx * ta.ennakko, vy * ta.ennakko, s, aika);
        suunta_valittu = true;
    }

    // The bomb, when it is worth more than the chase.
    if (o[5] == 1) {
        int arvo = pampulan_arvo(k, ta.tuntee_pampulan);
        double dx = lyhyin(o[1] - k.paikkax, W), dy = o[2] - k.paikkay;
        double aika;
        double kohti_pampulaa = tapaaminen(dx, dy, o[6], o[7], v / 2.0, aika);
        bool ehtii = aika * 1.3 + 10 < o[4];
        bool kannattaa = arvo >= 4 || (arvo > 0 && kohteen_matka > 220.0);
        if (ehtii && kannattaa && std::hypot(dx, dy) < 150.0 * arvo) {
            halu = kohti_pampulaa;
            suunta_valittu = true;
        }
    }

    if (!suunta_valittu) {
        // Nothing to chase: level flight toward the middle height.
        bool oikealle = t.c[k.suunta] >= 0;
        double nousu = k.paikkay > H / 2.0 ? -12.0 : 12.0;
        halu = oikealle ? nousu : 127.5 - nousu;
    }
    halu += mu.virhe;
    ohjaus ohj = kohti(k.suunta, halu, r);

    // The pull-out from one step of this turn must clear the ground band and the top edge.
    int h1 = kaanna(k.suunta, ohj.miinus, ohj.plus, r);
    double y1 = k.paikkay + t.s[h1] * v / 2.0;
    if (vara_maasta(y1, h1, v, r, H) < ta.vara) {
        ohj = kohti(k.suunta, 192, r);
        if (!ohj.miinus && !ohj.plus && t.s[k.suunta] > 0) ohj.miinus = true;
    } else if (vara_katosta(y1, h1, v, r) < ta.vara) {
        ohj = kohti(k.suunta, 64, r);
        if (!ohj.miinus && !ohj.plus && t.s[k.suunta] < 0) ohj.plus = true;
    }
    h1 = kaanna(k.suunta, ohj.miinus, ohj.plus, r);

    // Fire while a shot leaving now would meet some enemy plane.
    bool tuli = false;
    for (int j = 0; j < PELAAJIA_MAX && !tuli; j++) {
        if (j == i || !mukana(j, pelaajia) || !nahdyt[j].maali) continue;
        const int dh = ta.ennakoi_kaarto ? kaarto(j, ta.viive) : 0;
        if (ohi(k, h1, nahdyt[j], dh, W) <= ta.tulivara) tuli = true;
    }

    kyt.miinus = ohj.miinus;
    kyt.plus = ohj.plus;
    kyt.tuli_paalle = tuli && ampuu[i] == 0;
    kyt.tuli_pois = !tuli && ampuu[i] == 1;
}

}  // namespace

void aseta(int i, int taso) {
    if (i < 0 || i >= PELAAJIA_MAX) return;
    if (taso == IHMINEN || (taso >= TASO_MIN && taso <= TASO_MAX)) tasot[i] = taso;
}

int taso(int i) { return i >= 0 && i < PELAAJIA_MAX ? tasot[i] : IHMINEN; }

int seuraava_taso(int taso) { return taso >= TASO_MAX || taso < IHMINEN ? IHMINEN : taso + 1; }

void alusta(std::uint64_t siemen) {
    nahty = 0;
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        muistit[i] = muisti{};
        // Each pilot its own stream, so that one pilot's draws do not depend on another's.
        muistit[i].sat.tila = siemen * 0x100000001B3ull + static_cast<std::uint64_t>(i + 1) * 0x9E3779B97F4A7C15ull;
    }
}

bool lue_valinta(const char *teksti, int tasot_ulos[PELAAJIA_MAX], std::string &virhe) {
    int uudet[PELAAJIA_MAX];
    std::copy(tasot_ulos, tasot_ulos + PELAAJIA_MAX, uudet);
    const std::string koko = teksti ? teksti : "";
    std::size_t alku = 0;
    do {
        std::size_t pilkku = koko.find(',', alku);
        const std::string osa = koko.substr(alku, pilkku == std::string::npos ? std::string::npos : pilkku - alku);
        alku = pilkku == std::string::npos ? koko.size() + 1 : pilkku + 1;
        int pelaaja = 0, taso = OLETUSTASO;
        bool hyva = false;
        if (osa.size() == 1 && osa[0] >= '1' && osa[0] <= '4') {
            pelaaja = osa[0] - '0';
            hyva = true;
        } else if (osa.size() == 3 && osa[0] >= '1' && osa[0] <= '4' && osa[1] == ':' && osa[2] >= '0' &&
                   osa[2] <= '0' + TASO_MAX) {
            pelaaja = osa[0] - '0';
            taso = osa[2] - '0';
            hyva = true;
        }
        if (!hyva) {
            virhe = "\"" + osa + "\" ei ole pelaaja 1-4 eikä pelaaja:taso (taso 0-3, 0 = ihminen)";
            return false;
        }
        uudet[pelaaja - 1] = taso;
    } while (alku <= koko.size());
    std::copy(uudet, uudet + PELAAJIA_MAX, tasot_ulos);
    return true;
}

void aseta_siemen(std::uint64_t siemen) { seuraava_siemen = siemen; }

std::uint64_t ottelun_siemen() { return seuraava_siemen++; }

void ohjaa_kaikki() {
    bool yksikaan = false;
    for (int i = 0; i < PELAAJIA_MAX; i++) yksikaan |= tasot[i] != IHMINEN && mukana(i, pelaajia);
    if (!yksikaan) return;

    havainto *nyt = historia[nahty % HISTORIA];
    for (int j = 0; j < PELAAJIA_MAX; j++) {
        const pelaaja &k = kone[j];
        nyt[j] = {k.paikkax, k.paikkay, k.nopeus, k.suunta & 255, k.lentaa == 1 && k.energia > 0 && hyp[j] == 0};
    }
    nahty++;

    for (int i = 0; i < PELAAJIA_MAX; i++)
        if (tasot[i] != IHMINEN && mukana(i, pelaajia)) lenna(i, kytkin[i]);
}

}  // namespace kaarto::lentajat
