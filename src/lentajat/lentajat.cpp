// Computer pilots. Each frame a pilot looks at the match as a player sees it
// (planes, their headings, the shots and the bomb as drawn, nothing inside an
// opaque cloud), picks a target, flies to meet it the shortest way round the screen,
// aims where its shots meet the target once in range (or heads for the bonus
// bomb when that is worth more), fires when a shot fired now would pass through
// the target's hit box, and overrides all of that when the pull-out from the
// next step would touch the ground band or the top edge. With no plane to
// fight it shoots down an enemy parachutist, whose plane then comes back
// sooner; locked in a circle beside another plane it flies straight out.
// Lower levels steer on a late sight, aim with an error and fire looser; the
// easiest is slow to turn for a plane very near on its tail and holds its fire
// at a plane coming at it nose on (once shot at, for a while at one pointing
// roughly its way), so head-on passes go to its opponent; the hardest
// opens each match and varies its approach from its own draws, and near a
// target weighs its next turns by the hits they would deal and take; the
// adaptive level moves between them to keep the score close.
#include "lentajat/lentajat.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto::lentajat {

namespace {

struct tasoarvot {
    double viive;         // frames late the pilot steers on what it saw of the other planes
    double virhe;         // width of the aim error, heading units
    double virhevali;     // frames between new aim errors
    double tulivara;      // fires when a shot passes this close to the hit box (px)
    double suihku;        // also fires when facing a plane within this many heading units
    double ennakko;       // share of the lead taken when steering
    double vara;          // clearance kept from the ground band and the top edge (px)
    double vaihtelu;      // how far its approach varies (0: never)
    double takaa;         // share of frames it turns toward a plane behind its wings whose
                          // nose is on it (1: every frame)
    double takaaraja;     // ... only while that plane is within this many of its shots' reaches
                          // (10: more than the screen at the usual ranges)
    double arka;          // holds its fire at a plane whose nose is on it within this many
                          // heading units (0: never)
    double ennuste;       // frames it looks ahead to weigh its turns by the hits they deal
                          // and take (0: never)
    double varovaisuus;   // how much a hit taken weighs against one dealt, in that look
    double arka_ammuttuna;  // for a while after an enemy shot has come at it, holds its
                            // fire at a plane whose nose is on it within this many heading
                            // units instead (0: never)
    // A target that turns after this plane is flown ahead as if it saw this
    // plane at once and fired every third frame: a near-perfect chaser, more
    // dangerous than one a frame or two late on its sight with an aim error.
    double seuraajan_alennus;  // share of such a target's hits the look ahead discounts (0: none)
    double seuraajan_lyhennys; // share by which its look ahead at such a target is shorter (0: none)
    double lahitaistelu;       // nearer its target than this (px) the look ahead keeps on while
                               // it would stand aside to break a stand-off (0: never)
};

// Levels 1..3; the adaptive level blends between them.
const tasoarvot TASOT[3] = {
    {0, 8.0, 20, 15.0, 12.0, 0.7, 16.0, 0.0, 0.3, 0.5, 25.0, 0, 0, 80.0, 0, 0, 0},
    {2, 5.0, 25, 6.0, 0.0, 0.9, 12.0, 0.0, 1.0, 10.0, 0.0, 0, 0, 0, 0, 0, 0},
    {0, 3.0, 40, 9.0, 0.0, 1.0, 10.0, 1.0, 1.0, 10.0, 0.0, 26, 1.2, 0, 0.67, 0.3, 80.0},
};

// The adaptive level's floor, below level 1, where it stands only while well
// ahead of a player who scores: level 1 but later on its sight, wider of its
// aim and firing only at a near-certain hit. It turns for a plane on its tail
// more often than level 1, meeting it nose on rather than fleeing, and keeps
// level 1's clearance from the ground and the top edge.
const tasoarvot POHJA = [] {
    tasoarvot p = TASOT[0];
    p.viive = 5;
    p.virhe = 12.0;
    p.tulivara = 3.0;
    p.suihku = 0.0;
    p.ennakko = 0.6;
    p.takaa = 0.6;
    return p;
}();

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

// The state advances by one constant step a draw, so pilots started this many
// steps apart on the one cycle never meet within 2^62 draws.
constexpr std::uint64_t VIRRAN_VALI = 1ull << 62;

// What a pilot sees of one plane in one frame.
struct havainto {
    double x, y, v;
    int suunta;
    bool maali;      // flying with its pilot aboard: a target worth a shot
    bool nakyvissa;  // not hidden in an opaque cloud (else the last sight)
};

constexpr int HISTORIA = 32;  // frames remembered, more than the longest delay
havainto historia[HISTORIA][PELAAJIA_MAX];
long nahty = 0;  // frames recorded since the launch

// The bonus bomb as drawn: where it is and how it moves, and how long ago it
// was first seen (its life is not shown; every bomb starts with the same).
struct pampulahavainto {
    bool olemassa = false;
    double x = 0, y = 0, vx = 0, vy = 0;
    long nahtyna = 0;
};
pampulahavainto pampulanakyma;

// The parachutists seen this frame, alive and on the screen: shooting one
// brings its plane back sooner, so a pilot with no plane to fight does it.
struct varjohavainto {
    bool nakyvissa = false;
    double x = 0, y = 0;  // the parachute's corner
};
varjohavainto varjot[PELAAJIA_MAX];
constexpr int PAMPULAN_IKA = 500;

// The shots seen in flight: where, which way, and since when (their age is
// not drawn: it is counted from the first sight).
struct ammushavainto {
    bool nakyvissa = false;
    double x = 0, y = 0;
    int suunta = 0;
    long alkaen = 0;
};
ammushavainto ammusnakyma[PELAAJIA_MAX][AMMUKSIA];

struct muisti {
    generaattori sat;
    double virhe = 0.0;
    int virheika = 0;
    int kohde = -1;
    int kuva = 0;             // the way round to the target last chosen
    // The hardest level's approach, drawn anew now and then.
    double korkeusero = 0.0;  // aims this far above (-) or below the target while closing
    double kiire = 1.0;       // how soon it turns to aim rather than close
    int kierto = 0;           // 1: goes round the long way this time
    int tapaikka = 0;         // frames until the next draw
    // The adaptive level: where it stands, from its floor (0) to level 3.
    double taito = 2.0;
    int kierroksella = 0;     // frames it has turned one way without a break
    int suoraan = 0;          // frames left of flying straight out of a circle
    int kierto_suunta = 0;
    double kaantovara = 0.0;  // the count of its slow turns
    long alku = -1;           // the hardest level: frames it holds its course at the start
    long viimeinen_osuma = 0; // the look ahead: frame of its last hit on its target (or of being far)
    int energiat = 0;         // the target's energy then
    long tauko = 0;           // frame until which the look ahead stands aside
    long piste_ruutu = 0;     // the hardest level: frame of its last point (or of its last drought)
    int pisteet_ennen = 0;    // its score then
    long kuiva_asti = 0;      // frame until which its aim errors are drawn wider
    long tulen_alla = 0;      // frame until which it holds its fire, shot at
    long viimeinen_vaihto = 0; // frame of the last hit either way between it and its target
    int oma_energia = 0;       // its own energy then
    // How the target has been seen to fly: the share of its turns toward this plane.
    double perassa = 0.0;
    int mallin_kohde = -1;
    double kohti_n = 0.0, pois_n = 0.0;  // its turns toward this plane and away
    int odotus_perassa = 9;              // which way it would turn toward this plane
    // Energy lost and taken near its targets lately (fading): a target that
    // seldom hits back is feared less.
    double saatu_n = 0.0, annettu_n = 0.0;
    int oma_ennen = 0, sen_ennen = 0, vertailtu = -1;
};
muisti muistit[PELAAJIA_MAX];

int tasot[PELAAJIA_MAX];
bool sijaiset[PELAAJIA_MAX];
kytkimet sijaisten_kytkimet[PELAAJIA_MAX];
std::uint64_t seuraava_siemen = 1;

// The level player i is flown at this frame: its own, or a stand-in's.
int lentotaso(int i) { return tasot[i] != IHMINEN ? tasot[i] : sijaiset[i] ? OLETUSTASO : IHMINEN; }

// The motion's cos and sin of each heading, the very values the flight uses.
struct liiketaulu {
    double c[256], s[256];
    liiketaulu() {
        for (int h = 0; h < 256; h++) {
            c[h] = std::cos(h * SUUNTAKERROIN);
            s[h] = std::sin(h * SUUNTAKERROIN);
        }
    }
};
const liiketaulu &liike() {
    static const liiketaulu t;
    return t;
}

constexpr double KIERROS = 255.0;  // heading units of a full turn in motion

// A heading as a table index: a damaged settings file can push headings
// outside 0..255, where the motion repeats every 255 units.
int indeksi(long long h) {
    if (h >= 0 && h <= 255) return static_cast<int>(h);
    long long m = h % 255;
    return static_cast<int>(m < 0 ? m + 255 : m);
}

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

// One frame's turn exactly as the controls do it (any turn rate), as an index.
int kaanna(int h, bool miinus, bool plus, int r) {
    long long u = h;
    if (miinus) {
        u -= r;
        if (u < 0) u = 255;
    }
    if (plus) {
        u += r;
        if (u > 255) u = 0;
    }
    return indeksi(u);
}

struct ohjaus {
    bool miinus = false, plus = false;
};

// Toward a heading; a negative turn rate turns the other way.
ohjaus kohti(int h, double kohde, int r) {
    ohjaus o;
    const double e = ero(kohde, h), puoli = std::max(1.0, std::fabs(static_cast<double>(r))) / 2.0;
    bool ylos = e > puoli, alas = e < -puoli;
    if (r < 0) std::swap(ylos, alas);
    o.plus = ylos;
    o.miinus = alas;
    return o;
}

// Pulling out toward straight up (from the ground) or straight down (from the
// top edge): the least clearance on the way, until the plane no longer closes.
double vara_maasta(double y, int h, double v, int r, int H) {
    const liiketaulu &t = liike();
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
    const liiketaulu &t = liike();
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

// The longest the distance hypot(dx, dy) can be, from the longer side and
// half the shorter, with a margin for the rounding of the square root.
double enintaan(double dx, double dy) {
    const double ax = std::fabs(dx), ay = std::fabs(dy);
    return (std::max(ax, ay) + 0.5 * std::min(ax, ay)) * (1.0 + 1e-12);
}

// The sign of v - hypot(dx, dy), as the square root gives it; the root is
// taken only when the bounds of the distance do not tell.
int vertaa(double v, double dx, double dy) {
    if (v < std::max(std::fabs(dx), std::fabs(dy))) return -1;
    if (v > enintaan(dx, dy)) return 1;
    const double d = std::hypot(dx, dy);
    return v < d ? -1 : v > d ? 1 : 0;
}

// Inside an opaque cloud as drawn this frame: the box of half sizes (pw, ph)
// around (x, y) lies wholly within a cloud's ellipse.
bool pilvessa(double x, double y, double pw, double ph) {
    if (pilvlapi != 0) return false;  // translucent or no clouds drawn: all seen
    const int n = std::min(pilvia, PILVIA_MAX);
    for (int i = 0; i < n; i++) {
        if (!pilvkuva2[i]) continue;
        const pilvi &p = pilv[i];
        const double ax = p.rx - pw, ay = p.ry - ph;
        if (ax <= 0 || ay <= 0) continue;
        const double dx = (x - (p.x + p.rx)) / ax, dy = (y - (p.y + p.ry)) / ay;
        if (dx * dx + dy * dy <= 1.0) return true;
    }
    return false;
}

// This frame's sight of every plane and of the bomb, kept for the delays.
void katso() {
    havainto *nyt = historia[nahty % HISTORIA];
    const havainto *ennen = nahty > 0 ? historia[(nahty - 1) % HISTORIA] : nullptr;
    for (int j = 0; j < PELAAJIA_MAX; j++) {
        const pelaaja &k = kone[j];
        havainto h{k.paikkax, k.paikkay, k.nopeus, indeksi(k.suunta),
                   k.lentaa == 1 && k.energia > 0 && hyp[j] == 0, true};
        if (ennen && pilvessa(k.paikkax + 10.0, k.paikkay + 5.0, 10.0, 5.0)) {
            h = ennen[j];  // where it was last seen
            h.nakyvissa = false;
        }
        nyt[j] = h;
        const bool ilmassa = hyp[j] == 1 && k.lentajaelossa == 1 && k.hyppyy < platform::korkeus();
        varjot[j] = {ilmassa && !pilvessa(k.hyppyx + 10.0, k.hyppyy + 15.0, 10.0, 15.0),
                     static_cast<double>(k.hyppyx), static_cast<double>(k.hyppyy)};
    }
    for (int j = 0; j < PELAAJIA_MAX; j++)
        for (int r = 0; r < AMMUKSIA; r++) {
            const ammus &am = ammukset[j][r];
            ammushavainto &ah = ammusnakyma[j][r];
            if (am.kaytossa != 1) {
                ah.nakyvissa = false;
                continue;
            }
            if (!ah.nakyvissa) ah.alkaen = nahty;
            ah.nakyvissa = !pilvessa(am.paikkax, am.paikkay, 0.5, 0.5);
            ah.x = am.paikkax, ah.y = am.paikkay, ah.suunta = indeksi(am.suunta);
        }
    nahty++;

    pampulahavainto &p = pampulanakyma;
    const bool on = bonusko == 1 && o[5] == 1;
    if (!on) {
        p = pampulahavainto{};
    } else if (!pilvessa(o[1] + 15.0, o[2] + 15.0, 15.0, 15.0)) {
        if (!p.olemassa) p.nahtyna = nahty;
        p.olemassa = true;
        p.x = o[1], p.y = o[2], p.vx = o[6], p.vy = o[7];
    }
}

// Heading change of plane j in the last frame it was seen, within a turn rate.
int kaantyminen(int j, int viive) {
    long n = nahty - 1 - viive;
    if (n < 1) return 0;
    const havainto &nyt = historia[n % HISTORIA][j], &ennen = historia[(n - 1) % HISTORIA][j];
    if (!nyt.nakyvissa || !ennen.nakyvissa) return 0;
    int dh = nyt.suunta - ennen.suunta;
    if (dh > 127) dh -= 256;
    if (dh < -127) dh += 256;
    return std::abs(dh) <= 13 ? dh : 0;
}

// The other plane as the pilot sees it: `viive` frames late, carried forward
// along its heading to now (from its last sight when it is hidden).
havainto nakyma(int j, int viive) {
    long n = std::max(0L, nahty - 1 - viive);
    havainto h = historia[n % HISTORIA][j];
    if (!h.nakyvissa) return h;
    const long myohassa = nahty - 1 - n;
    const int dh = kaantyminen(j, viive);
    const liiketaulu &t = liike();
    int suunta = h.suunta;
    for (long m = 0; m < myohassa; m++) {
        suunta = indeksi(suunta + dh);
        h.x += t.c[suunta] * h.v / 2.0;
        h.y += t.s[suunta] * h.v / 2.0;
    }
    h.suunta = suunta;
    return h;
}

// A shot's path is judged over its range, but never longer than this: a range
// from a hand-edited file must not make a frame slow.
constexpr int ARVIO_MAX = 400;

// How far a shot of k's flies in its life (as judged).
double kantama(const pelaaja &k) { return std::min(k.kantomatka, ARVIO_MAX) * (k.ammusnopeus / 2.0); }

// A target's hit box around its corner (x, y): a plane's, a parachutist's.
struct ennustettu_ammus;
struct laatikko {
    double x0, x1, y0, y1;
    // Inside, tested without a branch (a hit is rare).
    bool sisalla(double px, double py) const { return (px >= x0) & (px <= x1) & (py >= y0) & (py <= y1); }
    // A shot in flight in frame n inside.
    inline bool osuu(const ennustettu_ammus &am, int n) const;
};
constexpr laatikko KONEEN{-10.0, 20.0, 0.0, 8.0}, VARJON{0.0, 20.0, 0.0, 30.0};

// Whether a shot fired now at heading h comes within `raja` of plane j's hit
// box over its life, judged against j's seen path (with its turn when `dh`
// is given). It stops once the answer is known: at the first step that near,
// or when the height between them can no longer close enough.
bool lahella(const pelaaja &k, int h, const havainto &m, int dh, int W, int H, double raja,
             const laatikko &b = KONEEN) {
    constexpr double KAUKANA = 1e9;  // the nearest when no step is judged
    const liiketaulu &t = liike();
    double px = k.paikkax + 10.0, py = k.paikkay + 5.0;
    const double vs = k.ammusnopeus;
    double tx = m.x, ty = m.y;
    int th = m.suunta;
    const int n_max = std::min(k.kantomatka, ARVIO_MAX);
    // The most the height between them closes in a step (and a margin for the rounding).
    const double sulku = std::fabs(vs * t.s[h] / 2.0) + std::fabs(m.v / 2.0), kynnys = raja + 1e-3;
    for (int n = 1; n <= n_max; n++) {
        if (dh) {
            th += dh;
            if (th < 0) th += 255;
            if (th > 255) th -= 255;
        }
        tx += t.c[th] * m.v / 2.0;
        ty += t.s[th] * m.v / 2.0;
        // Distance to the box (0 inside).
        double ex = std::max({tx + b.x0 - px, 0.0, px - (tx + b.x1)});
        double ey = std::max({ty + b.y0 - py, 0.0, py - (ty + b.y1)});
        const double lahin = std::max(ex, ey);
        if (lahin <= raja) return true;
        if (lahin == 0.0) return false;
        if (ey - (n_max - n) * sulku > kynnys) return KAUKANA <= raja;
        if (tx > W + 9) tx = -10.0;
        if (tx < -11.0) tx = W + 8;
        px += vs * t.c[h] / 2.0;
        if (px > W) px = 1.0;
        if (px < 0.0) px = W - 1;
        py += vs * t.s[h] / 2.0;
        // Gone far above or below the field, going on away: no plane is there.
        if ((py < -H && t.s[h] <= 0) || (py > 2.0 * H && t.s[h] >= 0)) break;
    }
    return KAUKANA <= raja;
}

// When a point moving at (vx, vy) from (dx, dy) away is met at speed s: the
// first frame m >= 0 at which it can be, or false if it never can (as fast
// and going away).
bool tapaamisaika(double dx, double dy, double vx, double vy, double s, double &m) {
    const double aa = vx * vx + vy * vy - s * s, bb = 2 * (dx * vx + dy * vy), cc = dx * dx + dy * dy;
    if (std::fabs(aa) < 1e-9) {
        if (bb >= 0) return false;
        m = -cc / bb;
        return true;
    }
    const double diskr = bb * bb - 4 * aa * cc;
    if (diskr < 0) return false;
    const double juuri = std::sqrt(diskr);
    const double m1 = (-bb - juuri) / (2 * aa), m2 = (-bb + juuri) / (2 * aa);
    m = std::min(m1, m2) >= 0 ? std::min(m1, m2) : std::max(m1, m2);
    return m >= 0;
}

// Heading that meets a point moving at (vx, vy) from (dx, dy) away, at speed s;
// the frames it takes in `m` (straight at it when it cannot be met).
double tapaaminen(double dx, double dy, double vx, double vy, double s, double &m) {
    if (!tapaamisaika(dx, dy, vx, vy, std::max(s, 0.5), m)) {
        m = std::hypot(dx, dy) / std::max(s, 0.5);
        return kulma(dx, dy);
    }
    return kulma(dx + vx * m, dy + vy * m);
}

double sekoita(double a, double b, double t) { return a + (b - a) * t; }

// Where the adaptive level stands: 0 its floor, 1..3 the levels.
const tasoarvot &porras(int n) { return n <= 0 ? POHJA : TASOT[std::min(n, 3) - 1]; }

// The level's values; the adaptive level's from where it stands.
tasoarvot arvot(int i) {
    const int t = lentotaso(i);
    if (t >= 1 && t <= 3) return TASOT[t - 1];
    const double taito = std::clamp(muistit[i].taito, 0.0, 3.0);
    const int alempi = std::min(2, static_cast<int>(taito));
    const double osa = taito - alempi;
    const tasoarvot &a = porras(alempi), &b = porras(alempi + 1);
    return {sekoita(a.viive, b.viive, osa),         sekoita(a.virhe, b.virhe, osa),
            sekoita(a.virhevali, b.virhevali, osa), sekoita(a.tulivara, b.tulivara, osa),
            sekoita(a.suihku, b.suihku, osa),       sekoita(a.ennakko, b.ennakko, osa),
            sekoita(a.vara, b.vara, osa),           0.0,
            sekoita(a.takaa, b.takaa, osa),         sekoita(a.takaaraja, b.takaaraja, osa),
            sekoita(a.arka, b.arka, osa),           sekoita(a.ennuste, b.ennuste, osa),
            sekoita(a.varovaisuus, b.varovaisuus, osa), sekoita(a.arka_ammuttuna, b.arka_ammuttuna, osa),
            sekoita(a.seuraajan_alennus, b.seuraajan_alennus, osa), sekoita(a.seuraajan_lyhennys, b.seuraajan_lyhennys, osa),
            sekoita(a.lahitaistelu, b.lahitaistelu, osa)};
}

// The adaptive level, once a frame: behind it sharpens, ahead it eases, down
// to its floor when well ahead, and well ahead of a player who scores it holds
// its fire so that the other can come closer. Past its time (a share of
// frames for every point of the end score) it sharpens whatever the score, so
// that the match ends. Only the score line, the end score and the frame count
// move it, so a match replays the same.
constexpr double SOPEUTUMINEN = 1.0 / 600;  // level units a frame
constexpr long PISTEEN_AIKA = 1700;         // frames of its time per point of the end score
constexpr double KIIREHTIMINEN = 1000.0;    // frames a level past its time
constexpr int PIDATYSJOHTO = 3;             // the lead at which it stops scoring

bool sopeudu(int i) {
    muisti &mu = muistit[i];
    const int oma = kone[i].pistemaara;
    int paras = 0;
    for (int j = 0; j < PELAAJIA_MAX; j++)
        if (j != i && mukana(j, pelaajia)) paras = std::max(paras, kone[j].pistemaara);
    const int johto = oma - paras;
    const long aika = PISTEEN_AIKA * std::max(1, loppupist);
    // It eases below level 1 and holds its fire only for a player who, at the
    // pace it has scored so far, can score once more within the time left:
    // waiting for one who seldom does would only make the match long.
    const bool tahdissa = nahty < aika && static_cast<double>(paras) * (aika - nahty) >= nahty;
    const double kiire = std::max(0.0, (nahty - aika) / KIIREHTIMINEN);
    const double tavoite = std::clamp(std::max(2.0 - johto, kiire), tahdissa ? 0.0 : 1.0, 3.0);
    if (mu.taito < tavoite) mu.taito = std::min(tavoite, mu.taito + SOPEUTUMINEN);
    if (mu.taito > tavoite) mu.taito = std::max(tavoite, mu.taito - SOPEUTUMINEN);
    // Once it has won, more points only widen the gap.
    if (oma >= loppupist) return true;
    return tahdissa && johto >= PIDATYSJOHTO;
}

// Frames without a point of its own after which the hardest level, for a
// while, draws its aim errors wider. Its aim is held steady within half a
// turn step, and in a plane's wake, their shots hardly faster than the
// planes, that steady aim can pass a pixel over the plane for good (one
// hugging the top edge, say); a wider error turns it off that line.
constexpr long KUIVUUS = 3000, KUIVA_JAKSO = 900;
constexpr double KUIVA_VIRHE = 3.0;  // times the usual width

void kuivuus(int i, muisti &mu, const tasoarvot &ta) {
    if (ta.vaihtelu <= 0) return;
    const int oma = kone[i].pistemaara;
    if (oma > mu.pisteet_ennen) mu.piste_ruutu = nahty;
    mu.pisteet_ennen = oma;
    if (nahty - mu.piste_ruutu > KUIVUUS) mu.kuiva_asti = nahty + KUIVA_JAKSO, mu.piste_ruutu = mu.kuiva_asti;
}

void uusi_virhe(muisti &mu, const tasoarvot &ta) {
    if (--mu.virheika > 0) return;
    mu.virhe = (mu.sat.tasan() - 0.5) * ta.virhe * (nahty < mu.kuiva_asti ? KUIVA_VIRHE : 1.0);
    mu.virheika = std::max(1, static_cast<int>(ta.virhevali));
}

// The hardest level's approach: from above or below, sooner or later to aim,
// now and then round the long way.
void uusi_lahestyminen(muisti &mu, const tasoarvot &ta, bool uusi_kohde) {
    if (ta.vaihtelu <= 0) return;
    if (!uusi_kohde && --mu.tapaikka > 0) return;
    mu.korkeusero = (mu.sat.tasan() - 0.5) * 120.0 * ta.vaihtelu;
    mu.kiire = 0.85 + 0.3 * mu.sat.tasan();
    mu.kierto = mu.sat.tasan() < 0.15 * ta.vaihtelu ? 1 : 0;
    mu.tapaikka = 120 + static_cast<int>(mu.sat.tasan() * 360);
}

// The target: the nearest enemy plane seen, counting the turn needed to face it.
int valitse_kohde(int i, const havainto nahdyt[], int W) {
    const pelaaja &k = kone[i];
    const muisti &mu = muistit[i];
    int kohde = -1;
    double paras = 1e18;
    for (int j = 0; j < PELAAJIA_MAX; j++) {
        if (j == i || !mukana(j, pelaajia) || !nahdyt[j].maali) continue;
        double dx = lyhyin(nahdyt[j].x - k.paikkax, W), dy = nahdyt[j].y - k.paikkay;
        double hinta = std::hypot(dx, dy) + 1.2 * std::fabs(ero(kulma(dx, dy), indeksi(k.suunta)));
        if (j == mu.kohde) hinta -= 40.0;
        if (hinta < paras) {
            paras = hinta;
            kohde = j;
        }
    }
    return kohde;
}

// The heading toward the target: out of range, the quickest way to meet it
// (round the screen either way, counting the turn); in range, where the
// shots meet it. `matka` is how far off it is.
double kohti_kohdetta(int i, int kohde, const havainto &m, const tasoarvot &ta, int W, double &matka) {
    const pelaaja &k = kone[i];
    muisti &mu = muistit[i];
    const liiketaulu &t = liike();
    const double vx = t.c[m.suunta] * m.v / 2.0, vy = t.s[m.suunta] * m.v / 2.0;
    // The shot starts at the plane + (10, 5) and is first tested after the
    // target has moved once; aim at the middle of the box, (5, 4) from its corner.
    const double dx = lyhyin(m.x + vx + 5.0 - (k.paikkax + 10.0), W);
    const double dy = m.y + vy + 4.0 - (k.paikkay + 5.0);
    matka = std::hypot(dx, dy);
    const double s = k.ammusnopeus / 2.0;
    const int elinaika = std::min(k.kantomatka, ARVIO_MAX);
    double aika;
    // Shots fired where they meet it would get there within their life: aim,
    // along its seen path with its seen turn, at the first point a shot
    // reaches as soon as the target does.
    {
        const liiketaulu &t = liike();
        const int dh = kaantyminen(kohde, static_cast<int>(ta.viive));
        double tx = dx, ty = dy;
        int th = m.suunta;
        const int n_max = static_cast<int>(elinaika * mu.kiire);
        for (int n = 1; n <= n_max; n++) {
            if (vertaa(s * n, tx, ty) >= 0) {
                const double ex = dx + (tx - dx) * ta.ennakko, ey = dy + (ty - dy) * ta.ennakko;
                return kulma(ex, ey);
            }
            th = indeksi(th + dh);
            tx += t.c[th] * m.v / 2.0;
            ty += t.s[th] * m.v / 2.0;
        }
    }

    // Else close in the way it is met soonest, round the screen either way,
    // counting the turn; the hardest level comes from above or below (less so
    // as it nears) and now and then goes round the long way.
    const double v = std::max(0.5, k.nopeus / 2.0), r = std::max(1.0, std::fabs(static_cast<double>(k.kaantyvyys)));
    const double ulottuma = std::max(1.0, elinaika * s);
    const double poikkeama = mu.korkeusero * std::clamp(matka / ulottuma - 1.0, 0.0, 1.0);
    // A turning plane's heading says little of where it will be: close in on
    // where it is.
    const bool kaantyy = kaantyminen(kohde, static_cast<int>(ta.viive)) != 0;
    const double lx = kaantyy ? 0.0 : vx, ly = kaantyy ? 0.0 : vy;
    const double jakso = W + 20.0;
    double paras = 1e18, halu = kulma(dx, dy);
    int valittu = mu.kuva;
    for (int kuva = -1; kuva <= 1; kuva++) {
        const double x = dx + kuva * jakso, y = dy + poikkeama;
        if (!tapaamisaika(x, y, lx, ly, v, aika)) continue;
        // Steered with the level's share of the lead.
        const double h = kulma(x + lx * aika * ta.ennakko, y + ly * aika * ta.ennakko);
        double hinta = aika + std::fabs(ero(h, indeksi(k.suunta))) / r;
        if (kuva != 0 && mu.kierto) hinta -= 60.0;
        if (kuva == mu.kuva) hinta *= 0.7;  // keeps to the way chosen
        if (hinta < paras) paras = hinta, halu = h, valittu = kuva;
    }
    mu.kuva = valittu;
    return halu;
}

// The bomb, when it is seen and worth more than the chase: every bomb looks
// alike, so it is worth a detour only when it is much nearer than any plane
// to fight and will last until the pilot is there.
bool kohti_pampulaa(const pelaaja &k, double kohteen_matka, int W, double &halu) {
    const pampulahavainto &p = pampulanakyma;
    if (!p.olemassa) return false;
    const double dx = lyhyin(p.x - k.paikkax, W), dy = p.y - k.paikkay;
    double aika;
    const double suunta = tapaaminen(dx, dy, p.vx, p.vy, std::max(0.5, k.nopeus / 2.0), aika);
    const long jaljella = PAMPULAN_IKA - (nahty - p.nahtyna);
    const double matka = std::hypot(dx, dy);
    const bool lahempana = kohteen_matka > 220.0 || matka * 2.0 < kohteen_matka;
    if (aika * 1.3 + 10 >= jaljella || !lahempana || matka >= 300.0) return false;
    halu = suunta;
    return true;
}

// The nearest enemy parachutist seen: the heading to meet it as it comes down.
bool kohti_varjoa(int i, int W, double &halu, havainto &varjo) {
    const pelaaja &k = kone[i];
    double paras = 1e18;
    for (int j = 0; j < PELAAJIA_MAX; j++) {
        if (j == i || !mukana(j, pelaajia) || !varjot[j].nakyvissa) continue;
        const double dx = lyhyin(varjot[j].x + 10.0 - (k.paikkax + 10.0), W);
        const double dy = varjot[j].y + 15.0 - (k.paikkay + 5.0);
        const double d = std::hypot(dx, dy);
        if (d >= paras) continue;
        paras = d;
        double aika;
        halu = tapaaminen(dx, dy, 0.0, 1.0, std::max(0.5, k.nopeus / 2.0), aika);
        varjo = havainto{varjot[j].x, varjot[j].y, 2.0, 64, false, true};
    }
    return paras < 1e18;
}

// Nothing to chase: level flight to the right at the height where planes
// come back (at the left edge, heading right, 30..279 px down).
constexpr double PALUUKORKEUS = 155.0;
double vaakalento(const pelaaja &k, double korkeus) {
    const bool oikealle = liike().c[indeksi(k.suunta)] >= 0;
    const double nousu = std::clamp((korkeus - k.paikkay) / 4.0, -16.0, 16.0);
    return oikealle ? nousu : 64.0 + (k.paikkay > korkeus ? 128.0 : 0.0);
}

// Nearer than this a plane ends the hardest level's opening.
constexpr double AVAUSMATKA = 200.0;

// Below this share of hits taken to hits dealt near a target, it is flown at
// without the look ahead.
constexpr double VAARATON = 0.25;

// Frames without a hit on its target before the look ahead stands aside.
constexpr long PATTI = 100;

// Frames it flies straight out of a circle it has been locked in.
constexpr int SUORAAN = 40;

// The pull-out from one step of this turn must clear the ground band and the top edge.
ohjaus ulosveto(const pelaaja &k, ohjaus ohj, double vara, int H) {
    const liiketaulu &t = liike();
    const int r = k.kaantyvyys, h = indeksi(k.suunta);
    const double v = k.nopeus;
    const int h1 = kaanna(h, ohj.miinus, ohj.plus, r);
    const double y1 = k.paikkay + t.s[h1] * v / 2.0;
    if (vara_maasta(y1, h1, v, r, H) < vara) {
        ohj = kohti(h, 192, r);
        if (!ohj.miinus && !ohj.plus && t.s[h] > 0) ohj.miinus = true;
    } else if (vara_katosta(y1, h1, v, r) < vara) {
        ohj = kohti(h, 64, r);
        if (!ohj.miinus && !ohj.plus && t.s[h] < 0) ohj.plus = true;
    }
    return ohj;
}

// The hardest level's look ahead. Each way to turn in the next frames (one
// turn held a while, then another) is flown ahead against the target, both
// firing as often as they can: each hit dealt is worth the share of the
// target's energy it takes, each hit taken the share of its own, and the
// turn with the best balance wins. The target flies on with its seen turn,
// or turns after this plane when that is how it has been seen to fly. Far
// from any hit every way weighs nothing and the usual steering stays.
constexpr int ENNUSTE_MAX = 40;
constexpr int AMMUSVALI = 3;  // a shot every third frame at most
constexpr double ETUSIJA = 1e-6;  // what the usual steering's way is worth more
constexpr double PERASSA = 0.55;  // the share of turns toward it above which a target is taken to follow
constexpr int NAHTYJA_AMMUKSIA = AMMUKSIA * PELAAJIA_MAX;
constexpr int LAUKAUKSIA = ENNUSTE_MAX / AMMUSVALI + 1;

struct ennustettu_ammus {
    double x, y, dx, dy;  // where it is tested in frame `alku`, and its step
    int alku, loppu;      // tested in frames alku .. loppu - 1
};

bool laatikko::osuu(const ennustettu_ammus &am, int n) const {
    const int d = n - am.alku;
    return (n >= am.alku) & (n < am.loppu) & sisalla(am.x + d * am.dx, am.y + d * am.dy);
}

// The hit box of a plane at (x, y) (a point on its edge is in it).
laatikko osumalaatikko(double x, double y) {
    return {x + KONEEN.x0, x + KONEEN.x1, y + KONEEN.y0, y + KONEEN.y1};
}

// The sine of half a turn step of rate r: within it a plane flies on.
double puolen_kaannon_sini(int r) { return std::sin(std::max(1, std::abs(r)) * SUUNTAKERROIN / 2); }

// Which way a plane heading h turns to face (dx, dy) away: -1, 0 or 1
// (`sini` from puolen_kaannon_sini() of its turn rate).
int kaanto_kohti(int h, double dx, double dy, double sini) {
    const liiketaulu &t = liike();
    const double risti = t.c[h] * dy - t.s[h] * dx, piste = t.c[h] * dx + t.s[h] * dy;
    if (piste > 0) {
        // The square root is taken only when the bounds of the distance do not tell.
        const double poikki = std::fabs(risti);
        if (poikki <= std::max(std::fabs(dx), std::fabs(dy)) * sini) return 0;
        if (poikki <= enintaan(dx, dy) * sini && poikki <= std::hypot(dx, dy) * sini) return 0;
    }
    return risti >= 0 ? 1 : -1;
}

// Whether the target turns after this plane: of the frames it is seen to
// turn, how many more it turns toward this plane than away (counts that fade).
void arvioi_malli(int i, int kohde, muisti &mu) {
    const long n = nahty - 1;
    if (kohde != mu.mallin_kohde || n < 2) {
        mu.mallin_kohde = kohde;
        mu.kohti_n = mu.pois_n = 0.0;
        mu.odotus_perassa = 9;
    }
    if (kohde < 0) return;
    const havainto &nyt = historia[n % HISTORIA][kohde];
    const int dh = kaantyminen(kohde, 0), merkki = (dh > 0) - (dh < 0);
    if (mu.odotus_perassa != 9 && merkki != 0 && nyt.nakyvissa && nyt.maali) {
        mu.kohti_n *= 0.98;
        mu.pois_n *= 0.98;
        (merkki == mu.odotus_perassa ? mu.kohti_n : mu.pois_n) += 1.0;
    }
    // Toward where its shots would meet this plane.
    const pelaaja &k = kone[i];
    const liiketaulu &t = liike();
    const int h = indeksi(k.suunta);
    const double dx = k.paikkax - nyt.x, dy = k.paikkay - nyt.y;
    const double aika = std::hypot(dx, dy) / std::max(0.5, kone[kohde].ammusnopeus / 2.0);
    mu.odotus_perassa = kaanto_kohti(nyt.suunta, dx + t.c[h] * k.nopeus / 2.0 * aika,
                                     dy + t.s[h] * k.nopeus / 2.0 * aika,
                                     puolen_kaannon_sini(kone[kohde].kaantyvyys));
    mu.perassa = mu.kohti_n + mu.pois_n > 3.0 ? mu.kohti_n / (mu.kohti_n + mu.pois_n) : 0.0;
}

ohjaus ennakoi(int i, int kohde, const havainto &m, ohjaus oletus, const tasoarvot &ta, int W, int H) {
    const pelaaja &k = kone[i], &v = kone[kohde];
    const muisti &mu = muistit[i];
    const liiketaulu &t = liike();
    // The target turns after this plane when it has been seen to do so more
    // often than not; else it flies on with its seen turn. Such a chaser is
    // flown without its delay and aim error, so its far future and its hits
    // are the least sure.
    const bool perassa = mu.perassa > PERASSA;
    const double lyhyempi = perassa ? 1.0 - ta.seuraajan_lyhennys : 1.0;
    const int pituus = std::clamp(static_cast<int>(ta.ennuste * lyhyempi + 0.5), 0, ENNUSTE_MAX);
    if (pituus < AMMUSVALI) return oletus;
    // The target's place, the short way round, relative to this plane.
    const double ox = k.paikkax, oy = k.paikkay;
    const double ex0 = ox + lyhyin(m.x - ox, W), ey0 = m.y;
    const double v_oma = k.nopeus / 2.0, v_sen = m.v / 2.0;
    // Too far for either to hit the other within the look ahead.
    const double ulottuma = 0.6 * pituus * (v_oma + v_sen) + kantama(k) + 40.0;
    if (vertaa(ulottuma, ex0 - ox, ey0 - oy) < 0) return oletus;

    // The shots seen in flight that could meet this plane.
    ennustettu_ammus nahdyt[NAHTYJA_AMMUKSIA];
    int nahtyja = 0;
    for (int j = 0; j < PELAAJIA_MAX; j++) {
        if (j == i || !mukana(j, pelaajia)) continue;
        const pelaaja &ampuja = kone[j];
        const double as = ampuja.ammusnopeus / 2.0;
        for (int r = 0; r < AMMUKSIA; r++) {
            const ammushavainto &ah = ammusnakyma[j][r];
            if (!ah.nakyvissa) continue;
            const long ika = nahty - ah.alkaen;
            const int jaljella = static_cast<int>(std::min<long>(pituus, ampuja.kantomatka - ika));
            if (jaljella <= 0) continue;
            // Only a shot that passes within this plane's reach on the way.
            const ennustettu_ammus am{ox + lyhyin(ah.x - ox, W), ah.y, t.c[ah.suunta] * as, t.s[ah.suunta] * as, 0,
                                      jaljella};
            const double px = ox + 5.0 - am.x, py = oy + 4.0 - am.y, vv = am.dx * am.dx + am.dy * am.dy;
            const double u = std::clamp(vv > 0 ? (px * am.dx + py * am.dy) / vv : 0.0, 0.0, 1.0 * jaljella);
            if (vertaa(jaljella * v_oma + 20.0, px - u * am.dx, py - u * am.dy) < 0) continue;
            nahdyt[nahtyja++] = am;
        }
    }

    const int sen_kaanto = kaantyminen(kohde, 0), re = v.kaantyvyys;
    const double sen_sini = puolen_kaannon_sini(re);
    const double oma_energia = std::max(1, k.energia), sen_energia = std::max(1, v.energia);
    const double osuma_sille = (1.0 + k.muoto) / sen_energia, osuma_minulle = (1.0 + v.muoto) / oma_energia;
    const int eka_laukaus = k.tulitauko == 0 ? 0 : k.tulitauko == 3 ? 1 : 2;
    const double as_oma = k.ammusnopeus / 2.0, as_sen = v.ammusnopeus / 2.0;
    const int oma_elinaika = std::min(k.kantomatka, ARVIO_MAX), sen_elinaika = std::min(v.kantomatka, ARVIO_MAX);
    const int r = k.kaantyvyys;
    // The most either plane or a shot moves on an axis in a frame.
    const double askel = std::fabs(v_oma), laukaus = std::max(askel, std::fabs(as_oma));
    const double sen_askel = std::fabs(v_sen), sen_laukaus = std::max(sen_askel, std::fabs(as_sen));

    // What does not hang on this plane's turns is flown once, not for every
    // way: the target's path and shots when it flies on with its seen turn,
    // and for each frame the shots near enough that some way could meet them
    // (this plane is within n + 1 of its steps of where it started; a shot of
    // its own within n of its own or its shot's steps).
    struct paikka {
        double x, y;
    };
    paikka kohteen[ENNUSTE_MAX];                             // the flying-on target after frame n
    paikka uhat[ENNUSTE_MAX][LAUKAUKSIA + NAHTYJA_AMMUKSIA];  // shots that may meet it in frame n
    int uhkia[ENNUSTE_MAX];
    bool ulottuu[ENNUSTE_MAX];      // a shot of its own may meet the target in frame n
    bool sen_ulottuu[ENNUSTE_MAX];  // a shot of the following target's may meet this plane
    {
        ennustettu_ammus sen[LAUKAUKSIA];
        int senia = 0;
        double ex = ex0, ey = ey0;
        int eh = m.suunta;
        for (int n = 0; n < pituus; n++) {
            if (!perassa) {
                eh = indeksi(eh + sen_kaanto);
                if (n % AMMUSVALI == 0 && senia < LAUKAUKSIA)
                    sen[senia++] = {ex + 10.0, ey + 5.0, t.c[eh] * as_sen, t.s[eh] * as_sen, n,
                                    std::min(pituus, n + sen_elinaika)};
                ex += t.c[eh] * v_sen;
                ey += t.s[eh] * v_sen;
                kohteen[n] = {ex, ey};
            }
            const double ala = (n + 1) * askel + 1.0;
            int u = 0;
            auto uhkaa = [&](const ennustettu_ammus &am) {
                if (n < am.alku || n >= am.loppu) return;
                const int d = n - am.alku;
                const double px = am.x + d * am.dx, py = am.y + d * am.dy;
                if (px < ox + KONEEN.x0 - ala || px > ox + KONEEN.x1 + ala || py < oy + KONEEN.y0 - ala ||
                    py > oy + KONEEN.y1 + ala)
                    return;
                uhat[n][u++] = {px, py};
            };
            for (int a = 0; a < senia; a++) uhkaa(sen[a]);
            for (int a = 0; a < nahtyja; a++) uhkaa(nahdyt[a]);
            uhkia[n] = u;
            // The target is where it was flown or, turning after this plane,
            // within n + 1 of its steps of where it started.
            const double tx = perassa ? ex0 : ex, ty = perassa ? ey0 : ey;
            const double ulottuma = n * laukaus + (perassa ? (n + 1) * sen_askel : 0.0) + 1.0;
            const double sx = ox + 10.0, sy = oy + 5.0;
            ulottuu[n] = !(sx < tx + KONEEN.x0 - ulottuma || sx > tx + KONEEN.x1 + ulottuma ||
                           sy < ty + KONEEN.y0 - ulottuma || sy > ty + KONEEN.y1 + ulottuma);
            // Its shots, fired within n of its steps or theirs, against this plane.
            const double kantaa = n * sen_laukaus + ala, ax = ex0 + 10.0, ay = ey0 + 5.0;
            sen_ulottuu[n] = !(ax < ox + KONEEN.x0 - kantaa || ax > ox + KONEEN.x1 + kantaa ||
                               ay < oy + KONEEN.y0 - kantaa || ay > oy + KONEEN.y1 + kantaa);
        }
    }

    static const int VAIHDOT[] = {3, 10};
    const double pelko = ta.varovaisuus * std::clamp((mu.saatu_n + 5.0) / (mu.annettu_n + 5.0), 0.2, 1.0) *
                         (perassa ? 1.0 - ta.seuraajan_alennus : 1.0);
    // One way flown ahead: both planes, their shots and the hits so far.
    struct lento {
        double x, y, ex, ey, annettu = 0, saatu = 0, sakko = 0;
        int h, eh, n = 0, omia = 0, senia = 0;
        ennustettu_ammus omat[LAUKAUKSIA], sen[LAUKAUKSIA];
        // Another way that goes on from here (only the shots fired are copied).
        void jatkoksi(lento &l) const {
            l.x = x, l.y = y, l.ex = ex, l.ey = ey, l.annettu = annettu, l.saatu = saatu, l.sakko = sakko;
            l.h = h, l.eh = eh, l.n = n, l.omia = omia, l.senia = senia;
            std::copy(omat, omat + omia, l.omat);
            std::copy(sen, sen + senia, l.sen);
        }
        double arvo(double pelko) const { return std::min(annettu, 1.0) - pelko * std::min(saatu, 1.0) - sakko; }
    };
    // Flies on holding the turn c until frame `loppu`. Hits only add (a form
    // is never negative), so past 1 a sum is not counted further.
    auto jatka = [&](lento &l, int c, int loppu) {
        for (; l.n < std::min(loppu, pituus) && l.sakko == 0; l.n++) {
            const int n = l.n;
            l.h = kaanna(l.h, c < 0, c > 0, r);
            if (perassa) {
                const int ec = kaanto_kohti(l.eh, l.x - l.ex, l.y - l.ey, sen_sini);
                l.eh = kaanna(l.eh, ec < 0, ec > 0, re);
                if (n % AMMUSVALI == 0 && l.senia < LAUKAUKSIA)
                    l.sen[l.senia++] = {l.ex + 10.0, l.ey + 5.0, t.c[l.eh] * as_sen, t.s[l.eh] * as_sen, n,
                                        std::min(pituus, n + sen_elinaika)};
            }
            if (n >= eka_laukaus && (n - eka_laukaus) % AMMUSVALI == 0 && l.omia < LAUKAUKSIA)
                l.omat[l.omia++] = {l.x + 10.0, l.y + 5.0, t.c[l.h] * as_oma, t.s[l.h] * as_oma, n,
                                    std::min(pituus, n + oma_elinaika)};
            l.x += t.c[l.h] * v_oma;
            l.y += t.s[l.h] * v_oma;
            if (perassa) {
                l.ex += t.c[l.eh] * v_sen;
                l.ey += t.s[l.eh] * v_sen;
            } else {
                l.ex = kohteen[n].x, l.ey = kohteen[n].y;
            }
            if (l.y >= H - 20 - ta.vara || l.y <= ta.vara) {
                l.sakko = 2.0;
                break;
            }
            const double paino = 1.0 - 0.5 * n / pituus;  // the far future is less sure
            // The shots are tested without a branch (a hit is rare), then
            // the hits are counted in the order of the shots.
            if (l.annettu < 1.0 && ulottuu[n]) {
                const laatikko b = osumalaatikko(l.ex, l.ey);
                bool osui = false;
                for (int a = 0; a < l.omia; a++) osui |= b.osuu(l.omat[a], n);
                if (osui)
                    for (int a = 0; a < l.omia; a++)
                        if (b.osuu(l.omat[a], n)) {
                            l.annettu += paino * osuma_sille;
                            l.omat[a].loppu = n;  // spent
                        }
            }
            if (l.saatu >= 1.0) continue;
            const laatikko b = osumalaatikko(l.x, l.y);
            int osumia = 0;
            if (sen_ulottuu[n])
                for (int a = 0; a < l.senia; a++) osumia += b.osuu(l.sen[a], n);
            for (int a = 0; a < uhkia[n]; a++) osumia += b.sisalla(uhat[n][a].x, uhat[n][a].y);
            for (; osumia > 0; osumia--) l.saatu += paino * osuma_minulle;
        }
    };
    // Each way: one turn held until the change, then another. The ways with
    // the same first turn are one flight until they part.
    double arvot[3][2][3];  // [first turn + 1][change][second turn + 1]
    for (int eka = -1; eka <= 1; eka++) {
        lento alku;
        alku.x = ox, alku.y = oy, alku.ex = ex0, alku.ey = ey0, alku.h = indeksi(k.suunta), alku.eh = m.suunta;
        for (int vaihto = 0; vaihto < 2; vaihto++) {
            jatka(alku, eka, VAIHDOT[vaihto]);
            for (int toka = -1; toka <= 1; toka++) {
                if (toka == eka) continue;
                lento l;
                alku.jatkoksi(l);
                jatka(l, toka, pituus);
                arvot[eka + 1][vaihto][toka + 1] = l.arvo(pelko);
            }
        }
        jatka(alku, eka, pituus);
        arvot[eka + 1][0][eka + 1] = alku.arvo(pelko);
    }
    double paras = -1e18;
    ohjaus valinta = oletus;
    for (int eka = -1; eka <= 1; eka++)
        for (int vaihto = 0; vaihto < 2; vaihto++)
            for (int toka = -1; toka <= 1; toka++) {
                if (toka == eka && vaihto != 0) continue;  // the same way twice
                double arvo = arvot[eka + 1][vaihto][toka + 1];
                const bool sama = (eka < 0) == oletus.miinus && (eka > 0) == oletus.plus;
                if (sama) arvo += ETUSIJA;  // ties keep the usual steering
                if (arvo > paras) {
                    paras = arvo;
                    valinta = ohjaus{eka < 0, eka > 0};
                }
            }
    return valinta;
}

// Fire while a shot leaving now would meet some enemy plane seen.
// The easy level holds it at a plane that comes at it nose on.
bool tulitus(int i, int h1, const havainto nahdyt[], const tasoarvot &ta, int W, int H) {
    const pelaaja &k = kone[i];
    for (int j = 0; j < PELAAJIA_MAX; j++) {
        if (j == i || !mukana(j, pelaajia) || !nahdyt[j].maali) continue;
        const double dx = lyhyin(nahdyt[j].x - k.paikkax, W), dy = nahdyt[j].y - k.paikkay;
        const double arka = nahty < muistit[i].tulen_alla ? ta.arka_ammuttuna : ta.arka;
        if (arka > 0 && std::fabs(ero(kulma(-dx, -dy), nahdyt[j].suunta)) < arka) continue;
        const int dh = kaantyminen(j, 0);
        if (lahella(k, h1, nahdyt[j], dh, W, H, ta.tulivara)) return true;
        if (ta.suihku > 0 && vertaa(kantama(k), dx, dy) > 0 && std::fabs(ero(kulma(dx, dy), h1)) < ta.suihku)
            return true;
    }
    return false;
}

// A shot this near coming at the easy level makes it shy for this many frames.
constexpr double AMMUTTU_SADE = 200.0;
constexpr long TULEN_ALLA = 300;

// Whether an enemy shot seen in flight within `sade` px comes at plane i.
bool ammuttu(int i, double sade, int W) {
    const pelaaja &k = kone[i];
    const double kx = k.paikkax + 5.0, ky = k.paikkay + 4.0;
    for (int j = 0; j < PELAAJIA_MAX; j++) {
        if (j == i || !mukana(j, pelaajia)) continue;
        for (const ammushavainto &ah : ammusnakyma[j]) {
            if (!ah.nakyvissa) continue;
            const double dx = lyhyin(kx - ah.x, W), dy = ky - ah.y;
            if (std::hypot(dx, dy) < sade && std::fabs(ero(kulma(dx, dy), ah.suunta)) < 20.0) return true;
        }
    }
    return false;
}

void lenna(int i, kytkimet &kyt) {
    const pelaaja &k = kone[i];
    muisti &mu = muistit[i];
    const bool pidattaa = lentotaso(i) == SOPEUTUVA && sopeudu(i);
    const tasoarvot ta = arvot(i);
    const int W = platform::leveys(), H = platform::korkeus();

    kuivuus(i, mu, ta);
    uusi_virhe(mu, ta);
    havainto nahdyt[PELAAJIA_MAX];
    for (int j = 0; j < PELAAJIA_MAX; j++)
        if (j != i && mukana(j, pelaajia)) nahdyt[j] = nakyma(j, static_cast<int>(ta.viive + 0.5));
    // It steers on a late sight but fires on what it sees now.
    havainto nahdyt_nyt[PELAAJIA_MAX];
    for (int j = 0; j < PELAAJIA_MAX; j++)
        if (j != i && mukana(j, pelaajia)) nahdyt_nyt[j] = nakyma(j, 0);
    const int kohde = valitse_kohde(i, nahdyt, W);
    uusi_lahestyminen(mu, ta, kohde != mu.kohde);
    mu.kohde = kohde;

    double halu = 0, matka = 1e9;
    if (kohde >= 0) halu = kohti_kohdetta(i, kohde, nahdyt[kohde], ta, W, matka);
    havainto varjo{};
    const bool pampulalle = kohti_pampulaa(k, matka, W, halu);
    const bool varjolle = !pampulalle && kohde < 0 && kohti_varjoa(i, W, halu, varjo);
    if (!pampulalle && !varjolle && kohde < 0) halu = vaakalento(k, PALUUKORKEUS);
    halu += mu.virhe;

    ohjaus halu_ohj = kohti(indeksi(k.suunta), halu, k.kaantyvyys);
    // Slow to turn for a plane behind its wings that comes at it: the easy
    // level lets one on its tail stay there (but sees one far behind coming).
    if (kohde >= 0) {
        const double dx = lyhyin(nahdyt[kohde].x - k.paikkax, W), dy = nahdyt[kohde].y - k.paikkay;
        const bool takana = std::fabs(ero(kulma(dx, dy), indeksi(k.suunta))) > 64.0 &&
                            std::fabs(ero(kulma(-dx, -dy), nahdyt[kohde].suunta)) < 70.0 &&
                            vertaa(ta.takaaraja * kantama(k), dx, dy) > 0;
        mu.kaantovara += takana ? ta.takaa : 1.0;
        if (mu.kaantovara >= 1.0)
            mu.kaantovara -= 1.0;
        else
            halu_ohj = ohjaus{};
    }
    // The hardest level opens each match its own way: it holds its course
    // for a drawn while before it turns to a plane still far off.
    if (ta.vaihtelu > 0 && mu.alku < 0) mu.alku = static_cast<long>(mu.sat.tasan() * 90.0 * ta.vaihtelu);
    if (nahty <= mu.alku && matka > AVAUSMATKA) halu_ohj = ohjaus{};
    // Two planes turning at one rate side by side can circle for ever without
    // a hit: after a full circle one way it flies straight for a while.
    if (mu.suoraan > 0) {
        mu.suoraan--;
        halu_ohj = ohjaus{};
    } else {
        const int suunta = halu_ohj.plus == halu_ohj.miinus ? 0 : halu_ohj.plus ? 1 : -1;
        mu.kierroksella = suunta != 0 && suunta == mu.kierto_suunta ? mu.kierroksella + 1 : 0;
        mu.kierto_suunta = suunta;
        const int kierros = static_cast<int>(KIERROS / std::max(1, std::abs(k.kaantyvyys))) + 10;
        if (mu.kierroksella > kierros) {
            mu.kierroksella = 0;
            mu.suoraan = SUORAAN;
        }
    }
    if (ta.ennuste > 0) arvioi_malli(i, kohde, mu);
    if (ta.ennuste > 0 && kohde >= 0 && !pampulalle && nahty > mu.alku) {
        if (mu.vertailtu == kohde) {
            mu.saatu_n = 0.999 * mu.saatu_n + std::max(0, mu.oma_ennen - k.energia);
            mu.annettu_n = 0.999 * mu.annettu_n + std::max(0, mu.sen_ennen - kone[kohde].energia);
        }
        mu.vertailtu = kohde, mu.oma_ennen = k.energia, mu.sen_ennen = kone[kohde].energia;
        // Two planes that each wait for the other to come into their shots
        // fly on for ever: after a while without a hit on its target it
        // steers the usual way for a drawn while.
        const int energiat = kone[kohde].energia;
        if (energiat != mu.energiat || k.energia != mu.oma_energia) mu.viimeinen_vaihto = nahty;
        mu.oma_energia = k.energia;
        if (energiat != mu.energiat || matka > 300.0) mu.viimeinen_osuma = nahty, mu.energiat = energiat;
        if (nahty - mu.viimeinen_osuma > PATTI) {
            mu.tauko = nahty + 60 + static_cast<long>(mu.sat.tasan() * 120.0);
            mu.viimeinen_osuma = nahty;
        }
        // A target that turns this way and that but seldom hits back is
        // not worth the care (one flying straight on is: its fire is ahead).
        const bool vaaraton = (mu.saatu_n + 5.0) / (mu.annettu_n + 5.0) < VAARATON && mu.kohti_n + mu.pois_n > 3.0;
        // In a close fight, hits falling either way, there is no stand-off to
        // break: nearly every hit is dealt within a few plane lengths, and the
        // usual steering loses them.
        const bool lahella = matka < ta.lahitaistelu && nahty - mu.viimeinen_vaihto <= PATTI;
        if ((nahty >= mu.tauko || lahella) && !vaaraton) halu_ohj = ennakoi(i, kohde, nahdyt_nyt[kohde], halu_ohj, ta, W, H);
    }
    const ohjaus ohj = ulosveto(k, halu_ohj, ta.vara, H);
    const int h1 = kaanna(indeksi(k.suunta), ohj.miinus, ohj.plus, k.kaantyvyys);
    if (ta.arka_ammuttuna > 0 && ammuttu(i, AMMUTTU_SADE, W)) mu.tulen_alla = nahty + TULEN_ALLA;
    const bool tuli = !pidattaa && (varjolle ? lahella(k, h1, varjo, 0, W, H, ta.tulivara, VARJON)
                                             : tulitus(i, h1, nahdyt_nyt, ta, W, H));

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

const char *tason_nimi(int taso) {
    static const char *const NIMET[] = {"IHMINEN", "TASO 1", "TASO 2", "TASO 3", "SOPEUTUVA"};
    return taso >= IHMINEN && taso <= TASO_MAX ? NIMET[taso] : "";
}

void alusta(std::uint64_t siemen) {
    nahty = 0;
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        sijaiset[i] = false;
        sijaisten_kytkimet[i] = kytkimet{};
    }
    pampulanakyma = pampulahavainto{};
    for (varjohavainto &v : varjot) v = varjohavainto{};
    for (auto &taulu : ammusnakyma)
        for (ammushavainto &ah : taulu) ah = ammushavainto{};
    generaattori alku{siemen};
    const std::uint64_t pohja = alku.seuraava();
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        muistit[i] = muisti{};
        muistit[i].sat.tila = pohja + static_cast<std::uint64_t>(i) * VIRRAN_VALI;
    }
}

std::uint64_t virran_tila(int i) { return i >= 0 && i < PELAAJIA_MAX ? muistit[i].sat.tila : 0; }

std::uint64_t virrasta(std::uint64_t &tila) {
    generaattori g{tila};
    const std::uint64_t v = g.seuraava();
    tila = g.tila;
    return v;
}

double sopeutuvan_taito(int i) { return i >= 0 && i < PELAAJIA_MAX ? muistit[i].taito : 0.0; }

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
            virhe = "\"" + osa + "\" ei ole pelaaja 1-4 eikä pelaaja:taso (taso 0-4, 0 = ihminen, 4 = sopeutuva)";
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
    for (int i = 0; i < PELAAJIA_MAX; i++) yksikaan |= lentotaso(i) != IHMINEN && mukana(i, pelaajia);
    if (!yksikaan) return;

    katso();
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        if (!mukana(i, pelaajia)) continue;
        if (tasot[i] != IHMINEN) lenna(i, kytkin[i]);
        else if (sijaiset[i]) lenna(i, sijaisten_kytkimet[i]);
    }
}

void aseta_sijainen(int i, bool paalla) {
    if (i < 0 || i >= PELAAJIA_MAX) return;
    sijaiset[i] = paalla;
    if (!paalla) sijaisten_kytkimet[i] = kytkimet{};
}

bool sijainen(int i) { return i >= 0 && i < PELAAJIA_MAX && sijaiset[i]; }

kytkimet sijaisen_kytkimet(int i) { return i >= 0 && i < PELAAJIA_MAX ? sijaisten_kytkimet[i] : kytkimet{}; }

}  // namespace kaarto::lentajat
