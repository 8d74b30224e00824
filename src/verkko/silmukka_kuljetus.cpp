// The loopback twin of the transport (see silmukka.h).
#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>
#include <utility>

#include "verkko/silmukka.h"

namespace kaarto::verkko {

namespace {

// What ENet adds to a message: its header and one command. (ENet packs one
// flush's messages to a peer into one datagram; here each pays in full.)
constexpr int ENET_OTSAKE = 12;
// ENet's acknowledgement of a reliable message, and its ping, as datagrams.
constexpr int KUITTAUS_TAVUJA = IP_UDP_OTSAKE + 10, PING_TAVUJA = IP_UDP_OTSAKE + 8;
// A live ENet link pings this often (and the ping is acknowledged).
constexpr int PING_MS = 500;

// Something on its way to one side of a connection. It names the connection by its index in
// yhteydet, which holds because closed connections are flagged there and not erased.
struct lahto {
    enum laji_t { AVAA, DATA, SULJE } laji;
    int yhteys;
    int puoli;  // the side it goes to: 0 the client, 1 the host
    bool luotettava;
    std::vector<std::uint8_t> data;
};

// One link between two machines. In each pair, index 0 belongs to the client and 1 to the host;
// each side has its own peer number and its own open flag, since one may close while word is still
// on its way to the other.
struct yhteys {
    int kone[2];
    int id[2] = {0, 0};
    bool auki[2] = {false, false};
    // Over for both sides: etsi no longer finds it and toimita drops what still arrives.
    bool suljettu = false;
    bool pyytaa = true;  // the client waits for the host's answer
    std::int64_t kuultu[2] = {0, 0};
    std::int64_t luotettava_perilla[2] = {0, 0};  // when the last reliable one towards side i lands
    // Packets sent towards side i so far, reliable or not; the number picks each one's fate in
    // paketin_kohtalo.
    std::uint64_t indeksi[2] = {0, 0};
    liikenne liik[2];
    bool poikki = false;
    std::int64_t poikki_alku = 0;
    std::int64_t avattu = 0;        // when the host let it in
    std::int64_t pingatut = 0;      // ping rounds counted into liik
    // Both sides ping and acknowledge the other's ping each round.
    void pingaa(std::int64_t nyt) {
        if (!auki[0] || !auki[1] || poikki || suljettu) return;
        // Rounds due since avattu, of which only the uncounted are added, so it may be called as
        // often as one likes. With avattu 1000, a call at 2300 brings the count to 1300 / 500 = 2,
        // and one at 2400 adds nothing.
        std::int64_t kierroksia = (nyt - avattu) / PING_MS;
        for (; pingatut < kierroksia; pingatut++)
            for (int p = 0; p < 2; p++) {
                liik[p].tavuja_ulos += PING_TAVUJA + KUITTAUS_TAVUJA;
                liik[p].tavuja_sisaan += PING_TAVUJA + KUITTAUS_TAVUJA;
                liik[p].paketteja_ulos += 2;
                liik[p].paketteja_sisaan += 2;
            }
    }
    std::vector<lahto> odottaa;  // reliable ones held while cut
};

class silmukkapaate;

}  // namespace

struct silmukka_verkko::sisus {
    std::uint64_t siemen;
    int aikaraja_ms;
    std::int64_t nyt = 0;
    std::uint64_t jarjestys = 0;
    // Held by pointer, so that a reference from paate stays good when more machines are added.
    std::vector<std::unique_ptr<silmukkapaate>> koneet;
    std::vector<yhteys> yhteydet;
    std::map<std::pair<int, int>, linkin_ehdot> ehdot;
    // Keyed by landing time, then by a running number: the first entry is the next to land, and
    // those due in the same millisecond land in the order they were put in.
    std::map<std::pair<std::int64_t, std::uint64_t>, lahto> matkalla;

    // A direction that aseta has not touched has no delay and no faults.
    linkin_ehdot ehto(int a, int b) const {
        auto i = ehdot.find({a, b});
        return i == ehdot.end() ? linkin_ehdot{} : i->second;
    }
    void kuljeta(std::int64_t aika, lahto l) { matkalla.emplace(std::make_pair(aika, jarjestys++), std::move(l)); }
    void reliable(int y, int puoli, lahto l);
    void toimita(lahto &l);
    void sulje(int y, int puoli_heti);
};

namespace {

class silmukkapaate : public kuljetus {
   public:
    silmukkapaate(silmukka_verkko::sisus &s, int kone, int max) : s_(s), kone_(kone), max_(max) {}

    // The connection and its side of this machine's peer v; -1 when none is open.
    int etsi(int v, int &puoli) const {
        for (std::size_t i = 0; i < s_.yhteydet.size(); i++) {
            const yhteys &y = s_.yhteydet[i];
            for (int p = 0; p < 2; p++)
                if (y.kone[p] == kone_ && y.id[p] == v && y.auki[p] && !y.suljettu) {
                    puoli = p;
                    return static_cast<int>(i);
                }
        }
        return -1;
    }

    // True means the message was taken, not that it will arrive: a lost packet also returns true,
    // and its bytes count as sent.
    bool laheta(int v, const std::uint8_t *p, std::size_t n, bool luotettava) override {
        int puoli;
        int i = etsi(v, puoli);
        if (i < 0 || n == 0 || n > VIESTI_MAX) return false;
        yhteys &y = s_.yhteydet[i];
        int kohde = 1 - puoli;
        y.liik[puoli].tavuja_ulos += n + IP_UDP_OTSAKE + ENET_OTSAKE;
        y.liik[puoli].paketteja_ulos++;
        lahto l{lahto::DATA, i, kohde, luotettava, std::vector<std::uint8_t>(p, p + n)};
        if (luotettava) {
            s_.reliable(i, kohde, std::move(l));
            return true;
        }
        // The number is used up before the cut is looked at, so a packet dropped by a cut does not
        // shift the fates of those after it.
        std::uint64_t indeksi = y.indeksi[kohde]++;
        if (y.poikki) return true;
        linkin_ehdot e = s_.ehto(y.kone[puoli], y.kone[kohde]);
        // Each direction of each connection has its own number: connection 3 draws with 6 towards
        // the client and 7 towards the host.
        kohtalo k = paketin_kohtalo(e, s_.siemen, static_cast<std::uint64_t>(i) * 2 + kohde, indeksi);
        if (k.katoaa) return true;
        if (k.kahdentuu) s_.kuljeta(s_.nyt + k.toisen_viive_ms, l);
        s_.kuljeta(s_.nyt + k.viive_ms, std::move(l));
        return true;
    }

    // Nothing to flush: laheta puts each message on its way itself.
    void vie() override {}

    bool kysele(tapahtuma &t) override {
        if (jono_.empty()) return false;
        t = std::move(jono_.front());
        jono_.pop_front();
        return true;
    }

    // This side closes at once and gets no KATKESI of its own; the other gets one when the SULJE
    // lands. Messages reaching this side meanwhile are dropped in toimita.
    void katkaise(int v) override {
        int puoli;
        int i = etsi(v, puoli);
        if (i < 0) return;
        s_.yhteydet[i].auki[puoli] = false;
        s_.reliable(i, 1 - puoli, lahto{lahto::SULJE, i, 1 - puoli, true, {}});
    }

    int kiertoaika_ms(int v) const override {
        int puoli;
        int i = etsi(v, puoli);
        if (i < 0) return 0;
        const yhteys &y = s_.yhteydet[i];
        // The set delays both ways, without jitter: 40 ms out and 60 ms back give 100.
        return s_.ehto(y.kone[0], y.kone[1]).viive_ms + s_.ehto(y.kone[1], y.kone[0]).viive_ms;
    }

    int hiljaisuus_ms(int v) const override {
        int puoli;
        int i = etsi(v, puoli);
        if (i < 0) return -1;
        const yhteys &y = s_.yhteydet[i];
        std::int64_t hiljaa = s_.nyt - y.kuultu[puoli];
        // On a whole link the silence is capped at one ping interval, since a ping would have been
        // heard by then. On a cut one it runs from the cut or the last packet heard, whichever is
        // later: heard at 9200, cut at 10000, now 11500 gives 1500.
        if (y.poikki) hiljaa = s_.nyt - std::max(y.kuultu[puoli], y.poikki_alku);
        else hiljaa = std::min<std::int64_t>(hiljaa, PING_MS);
        return static_cast<int>(hiljaa);
    }

    liikenne liikennetta(int v) const override {
        int puoli;
        int i = etsi(v, puoli);
        return i < 0 ? liikenne{} : s_.yhteydet[i].liik[puoli];
    }

    // Takes an event; false when the queue is full.
    bool jonoon(tapahtuma t) {
        // Only messages are refused. YHDISTYI and KATKESI go in even when the queue is full, so
        // that the owner still learns of the change.
        if (jono_.size() >= JONO_MAX && t.laji == tapahtuma::VIESTI) return false;
        jono_.push_back(std::move(t));
        return true;
    }
    // Counts only connections where this machine is the host; those it made as a client take no
    // room from max_.
    int avoimia() const {
        int n = 0;
        for (const yhteys &y : s_.yhteydet)
            if (!y.suljettu && y.kone[1] == kone_ && y.auki[1]) n++;
        return n;
    }
    int uusi_id() { return seuraava_id_++; }
    int max() const { return max_; }

   private:
    silmukka_verkko::sisus &s_;
    int kone_;
    int max_;
    int seuraava_id_ = 1;
    std::deque<tapahtuma> jono_;
};

}  // namespace

// Sends a reliable item towards side puoli. On a cut link it waits in odottaa and draws its fate
// only when katko mends the link. A fate of duplication is ignored here.
void silmukka_verkko::sisus::reliable(int i, int puoli, lahto l) {
    yhteys &y = yhteydet[i];
    if (y.poikki) {
        y.odottaa.push_back(std::move(l));
        return;
    }
    linkin_ehdot e = ehto(y.kone[1 - puoli], y.kone[puoli]);
    kohtalo k = paketin_kohtalo(e, siemen, static_cast<std::uint64_t>(i) * 2 + puoli, y.indeksi[puoli]++);
    std::int64_t aika = nyt + k.viive_ms;
    // A lost try is sent again after a round trip.
    if (k.katoaa) aika += e.viive_ms + ehto(y.kone[puoli], y.kone[1 - puoli]).viive_ms + e.heilunta_ms + 1;
    // It may not land before the one ahead of it. With 50 ms each way and no jitter, a lost
    // message lands after 50 + 100 + 1 = 151 ms; one sent 10 ms later would land at 60 but is held
    // until 151.
    aika = std::max(aika, y.luotettava_perilla[puoli]);
    y.luotettava_perilla[puoli] = aika;
    kuljeta(aika, std::move(l));
}

// Closes a connection. kuulee -1: both sides hear it now (a cut link timed
// out); 0 or 1: that side hears it now and the other when word reaches it.
void silmukka_verkko::sisus::sulje(int i, int kuulee) {
    yhteys &y = yhteydet[i];
    for (int p = 0; p < 2; p++)
        if (y.auki[p] && (kuulee < 0 || p == kuulee)) {
            koneet[y.kone[p]]->jonoon(tapahtuma{tapahtuma::KATKESI, y.id[p], {}});
            y.auki[p] = false;
        }
    // suljettu must stay false while the SULJE travels, or toimita would drop it and the other
    // side would not hear.
    if (kuulee >= 0 && y.auki[1 - kuulee]) reliable(i, 1 - kuulee, lahto{lahto::SULJE, i, 1 - kuulee, true, {}});
    else y.suljettu = true;
}

void silmukka_verkko::sisus::toimita(lahto &l) {
    yhteys &y = yhteydet[l.yhteys];
    int p = l.puoli;
    silmukkapaate &k = *koneet[y.kone[p]];
    if (y.suljettu) return;
    if (y.poikki) {
        // Caught on the way by a cut: a reliable item waits for the mend, the others are lost.
        if (l.luotettava) y.odottaa.push_back(std::move(l));
        return;
    }
    y.kuultu[p] = nyt;
    switch (l.laji) {
        case lahto::AVAA:
            if (p == 1) {
                // The host side gets no peer number, open flag or event, so its owner does not
                // notice the attempt.
                if (k.avoimia() >= k.max()) {
                    // As ENet does: the client gets in, and is let go at once.
                    reliable(l.yhteys, 0, lahto{lahto::AVAA, l.yhteys, 0, true, {}});
                    reliable(l.yhteys, 0, lahto{lahto::SULJE, l.yhteys, 0, true, {}});
                    return;
                }
                y.id[1] = k.uusi_id();
                y.auki[1] = true;
                k.jonoon(tapahtuma{tapahtuma::YHDISTYI, y.id[1], {}});
                reliable(l.yhteys, 0, lahto{lahto::AVAA, l.yhteys, 0, true, {}});
            } else {
                y.auki[0] = true;
                y.pyytaa = false;
                // Ping rounds count from here, as the client's side opens only now.
                y.avattu = nyt;
                y.pingatut = 0;
                k.jonoon(tapahtuma{tapahtuma::YHDISTYI, y.id[0], {}});
            }
            return;
        case lahto::SULJE:
            // A side that closed by itself hears nothing more. A client still waiting for its
            // answer does hear that it failed.
            if (y.auki[p] || (p == 0 && y.pyytaa)) k.jonoon(tapahtuma{tapahtuma::KATKESI, y.id[p], {}});
            y.auki[p] = false;
            y.suljettu = true;
            return;
        case lahto::DATA:
            if (!y.auki[p]) return;
            y.liik[p].tavuja_sisaan += l.data.size() + IP_UDP_OTSAKE + ENET_OTSAKE;
            y.liik[p].paketteja_sisaan++;
            // The acknowledgement is only booked in both sides' counts; it does not travel, so it
            // cannot be late or lost.
            if (l.luotettava) {
                y.liik[p].tavuja_ulos += KUITTAUS_TAVUJA;
                y.liik[p].paketteja_ulos++;
                y.liik[1 - p].tavuja_sisaan += KUITTAUS_TAVUJA;
                y.liik[1 - p].paketteja_sisaan++;
            }
            // With the queue full an unreliable message just disappears, though its bytes are
            // already counted as received.
            if (!k.jonoon(tapahtuma{tapahtuma::VIESTI, y.id[p], std::move(l.data)}) && l.luotettava)
                sulje(l.yhteys, p);  // a flood of reliable messages: the sender is cut off
            return;
    }
}

silmukka_verkko::silmukka_verkko(std::uint64_t siemen, int aikaraja_ms) : s_(new sisus) {
    s_->siemen = siemen;
    s_->aikaraja_ms = aikaraja_ms;
}

silmukka_verkko::~silmukka_verkko() = default;

int silmukka_verkko::kone(int vertaisia) {
    int n = static_cast<int>(s_->koneet.size());
    s_->koneet.push_back(std::make_unique<silmukkapaate>(*s_, n, vertaisia));
    return n;
}

kuljetus &silmukka_verkko::paate(int kone) { return *s_->koneet.at(kone); }

int silmukka_verkko::yhdista(int asiakas, int isanta) {
    if (asiakas == isanta) throw std::invalid_argument("yhdista: a machine cannot join itself");
    yhteys y;
    y.kone[0] = asiakas;
    y.kone[1] = isanta;
    // The client's number is given at once, but laheta refuses it until the host's answer opens
    // this side.
    y.id[0] = s_->koneet.at(asiakas)->uusi_id();
    y.kuultu[0] = y.kuultu[1] = s_->nyt;
    // Only a check: at() throws on an unknown host before the connection is recorded.
    s_->koneet.at(isanta);
    s_->yhteydet.push_back(std::move(y));
    int i = static_cast<int>(s_->yhteydet.size()) - 1;
    // The request goes reliable so that it survives a lossy link, as ENet's does.
    s_->reliable(i, 1, lahto{lahto::AVAA, i, 1, true, {}});
    return s_->yhteydet[i].id[0];
}

// Holds for what is sent from now on; packets already on their way keep their landing times.
void silmukka_verkko::aseta(int a, int b, const linkin_ehdot &e) { s_->ehdot[{a, b}] = e; }

// Touches only the connections that exist now: one made later between the same machines starts
// whole.
void silmukka_verkko::katko(int a, int b, bool poikki) {
    for (std::size_t i = 0; i < s_->yhteydet.size(); i++) {
        yhteys &y = s_->yhteydet[i];
        if (y.suljettu || !((y.kone[0] == a && y.kone[1] == b) || (y.kone[0] == b && y.kone[1] == a))) continue;
        if (poikki && !y.poikki) {
            y.poikki = true;
            y.poikki_alku = s_->nyt;
        } else if (!poikki && y.poikki) {
            y.poikki = false;
            // Ping counting starts afresh, so the time spent cut adds no rounds.
            y.avattu = s_->nyt;
            y.pingatut = 0;
            // The list is moved out after poikki is cleared; otherwise reliable would put each
            // item straight back into it. The items get new delays counted from now.
            std::vector<lahto> odottaa = std::move(y.odottaa);
            y.odottaa.clear();
            for (lahto &l : odottaa) s_->reliable(static_cast<int>(i), l.puoli, std::move(l));
        }
    }
}

// A negative ms counts as zero, and zero still delivers what is due at this very moment.
void silmukka_verkko::eteenpain(int ms) {
    const std::int64_t loppu = s_->nyt + std::max(ms, 0);
    for (;;) {
        // The next thing to happen: a delivery or a cut link timing out.
        std::int64_t seuraava = loppu + 1;
        if (!s_->matkalla.empty()) seuraava = s_->matkalla.begin()->first.first;
        int aikakatkaistava = -1;
        for (std::size_t i = 0; i < s_->yhteydet.size(); i++) {
            const yhteys &y = s_->yhteydet[i];
            if (y.suljettu || !y.poikki) continue;
            // Cut at 1000 with both sides last heard at 800 and a limit of 5000, the link ends at
            // 6000.
            std::int64_t raja = std::max(y.poikki_alku, std::max(y.kuultu[0], y.kuultu[1])) + s_->aikaraja_ms;
            // Strictly less, so a delivery due in the same millisecond goes before the timeout.
            if (raja < seuraava) {
                seuraava = raja;
                aikakatkaistava = static_cast<int>(i);
            }
        }
        if (seuraava > loppu) break;
        s_->nyt = std::max(s_->nyt, seuraava);
        // Pings are brought up to date before the event, because a connection it closes is counted
        // no further.
        for (yhteys &y : s_->yhteydet) y.pingaa(s_->nyt);
        if (aikakatkaistava >= 0) {
            s_->sulje(aikakatkaistava, -1);
            continue;
        }
        auto it = s_->matkalla.begin();
        lahto l = std::move(it->second);
        // Taken off before delivery, as toimita may put new items on their way; those due by loppu
        // are delivered in this same loop.
        s_->matkalla.erase(it);
        s_->toimita(l);
    }
    s_->nyt = loppu;
    for (yhteys &y : s_->yhteydet) y.pingaa(s_->nyt);
}

std::int64_t silmukka_verkko::nyt_ms() const { return s_->nyt; }

}  // namespace kaarto::verkko
