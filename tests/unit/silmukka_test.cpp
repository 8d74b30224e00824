// The transport's loopback twin: the faults its seed plans, the same run for
// the same seed, reliable messages whole and in order, full hosts, cut links
// and floods.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "verkko/silmukka.h"

namespace kaarto::verkko {
namespace {

using tavut_ = std::vector<std::uint8_t>;

// Empties the event queue of one end. An event is handed out once, so a second call returns just
// what has come since. t is refilled by kysele after each move.
std::vector<tapahtuma> kaikki(kuljetus &k) {
    std::vector<tapahtuma> v;
    tapahtuma t;
    while (k.kysele(t)) v.push_back(std::move(t));
    return v;
}

// Messages are a number in four bytes, then a byte telling the channel.
tavut_ viesti(std::uint32_t n, bool luotettava) {
    // Low byte first: 300 becomes 44, 1, 0, 0, and the fifth byte is 1 for reliable, 0 for
    // unreliable.
    return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
            static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(luotettava)};
}
// The reverse of viesti. It reads four bytes without looking at the length, so it is meant for
// events that carry a message.
std::uint32_t numero(const std::vector<std::uint8_t> &d) {
    return d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<std::uint32_t>(d[3]) << 24);
}

// A host and one client already connected over a simulated network. Each end has its own number
// for the other, and a call on an end's kuljetus needs the number that end uses.
struct pari {
    silmukka_verkko verkko;
    int isanta, asiakas, vertainen_asiakkaalla = 0, vertainen_isannalla = 0;
    explicit pari(std::uint64_t siemen, const linkin_ehdot &e = {}) : verkko(siemen) {
        isanta = verkko.kone(3);
        asiakas = verkko.kone();
        // The same conditions both ways, set before connecting, so the handshake is subject to
        // them as well.
        verkko.aseta(asiakas, isanta, e);
        verkko.aseta(isanta, asiakas, e);
        vertainen_asiakkaalla = verkko.yhdista(asiakas, isanta);
        // Simulated time for a round trip at its slowest, and 200 ms over. A delay of 50 and a
        // jitter of 10 give 100 + 20 + 2 * SEKOITUS_MS + 200.
        verkko.eteenpain(2 * e.viive_ms + 2 * e.heilunta_ms + 2 * SEKOITUS_MS + 200);
        for (const tapahtuma &t : kaikki(verkko.paate(isanta))) {
            EXPECT_EQ(t.laji, tapahtuma::YHDISTYI);
            vertainen_isannalla = t.vertainen;
        }
        std::vector<tapahtuma> a = kaikki(verkko.paate(asiakas));
        EXPECT_EQ(a.size(), 1u);
        EXPECT_TRUE(!a.empty() && a[0].laji == tapahtuma::YHDISTYI && a[0].vertainen == vertainen_asiakkaalla);
        EXPECT_NE(vertainen_isannalla, 0);
    }
};

// Numbers in their order of arrival, copies included; the tests look for loss, repeats and
// disorder in them.
struct saapuneet {
    std::vector<std::uint32_t> luotettavat, nopeat;
};

// 1000 unreliable and 200 reliable messages from client to host, one frame apart.
saapuneet lahetys(std::uint64_t siemen, const linkin_ehdot &e) {
    pari p(siemen, e);
    kuljetus &a = p.verkko.paate(p.asiakas);
    saapuneet s;
    auto lue = [&] {
        for (const tapahtuma &t : kaikki(p.verkko.paate(p.isanta))) {
            // Anything but a message, such as a dropped link, fails the test and is skipped, as
            // its data need not hold five bytes.
            EXPECT_EQ(t.laji, tapahtuma::VIESTI);
            if (t.laji != tapahtuma::VIESTI) continue;
            (t.data[4] ? s.luotettavat : s.nopeat).push_back(numero(t.data));
        }
    };
    for (std::uint32_t i = 0; i < 1000; i++) {
        tavut_ n = viesti(i, false);
        EXPECT_TRUE(a.laheta(p.vertainen_asiakkaalla, n.data(), n.size(), false));
        // Every fifth round, so the reliable numbers run from 0 to 199.
        if (i % 5 == 0) {
            tavut_ r = viesti(i / 5, true);
            EXPECT_TRUE(a.laheta(p.vertainen_asiakkaalla, r.data(), r.size(), true));
        }
        p.verkko.eteenpain(16);
        lue();
    }
    // Time for resent reliable messages and late copies to come in before the last read.
    p.verkko.eteenpain(2000);
    lue();
    return s;
}

TEST(Silmukka, SiemenenViatJaLuotettavatJarjestyksessa) {
    linkin_ehdot e;
    e.viive_ms = 50;
    e.heilunta_ms = 10;
    e.katoaa = 0.2;
    e.kahdentuu = 0.1;
    e.sekoittuu = 0.1;
    saapuneet s = lahetys(7, e);

    std::vector<std::uint32_t> kaikki_luotettavat(200);
    for (std::uint32_t i = 0; i < 200; i++) kaikki_luotettavat[i] = i;
    EXPECT_EQ(s.luotettavat, kaikki_luotettavat);

    // The set leaves out the copies, so its size tells how many messages got through at all. The
    // deviation behind the limits is sqrt(1000 * 0.2 * 0.8), about 12.6.
    std::set<std::uint32_t> eri(s.nopeat.begin(), s.nopeat.end());
    // 800 expected; four standard deviations either way.
    EXPECT_GT(eri.size(), 750u);
    EXPECT_LT(eri.size(), 850u);
    // A tenth of some 800 arrivals should come twice, about 80; half of that is enough here.
    EXPECT_GT(s.nopeat.size(), eri.size() + 40);  // copies arrived
    EXPECT_FALSE(std::is_sorted(s.nopeat.begin(), s.nopeat.end()));

    // Same seed and conditions, same arrivals in the same order; another seed has to give another
    // run.
    saapuneet uudelleen = lahetys(7, e);
    EXPECT_EQ(uudelleen.nopeat, s.nopeat);
    EXPECT_NE(lahetys(8, e).nopeat, s.nopeat);

    // A clean link delivers everything once, in order.
    saapuneet puhdas = lahetys(7, linkin_ehdot{});
    std::vector<std::uint32_t> kaikki_nopeat(1000);
    for (std::uint32_t i = 0; i < 1000; i++) kaikki_nopeat[i] = i;
    EXPECT_EQ(puhdas.nopeat, kaikki_nopeat);
}

TEST(Silmukka, ViiveJaKiertoaika) {
    linkin_ehdot e;
    e.viive_ms = 40;
    pari p(1, e);
    kuljetus &a = p.verkko.paate(p.asiakas);
    kuljetus &h = p.verkko.paate(p.isanta);
    // Exactly 2 * 40, as the link has no jitter and the clock is simulated.
    EXPECT_EQ(a.kiertoaika_ms(p.vertainen_asiakkaalla), 80);
    tavut_ n = viesti(1, false);
    ASSERT_TRUE(a.laheta(p.vertainen_asiakkaalla, n.data(), n.size(), false));
    // The two steps pin the arrival to the fortieth millisecond, neither earlier nor later.
    p.verkko.eteenpain(39);
    EXPECT_TRUE(kaikki(h).empty());
    p.verkko.eteenpain(1);
    EXPECT_EQ(kaikki(h).size(), 1u);
    // Bytes of the link: the message, ENet's header and the UDP/IP header.
    EXPECT_EQ(a.liikennetta(p.vertainen_asiakkaalla).tavuja_ulos, n.size() + 12 + IP_UDP_OTSAKE);
    // The sum is for one message alone, so the handshake made in pari must not show in these
    // counters.
    EXPECT_EQ(h.liikennetta(p.vertainen_isannalla).tavuja_sisaan, n.size() + 12 + IP_UDP_OTSAKE);
    // An idle link still costs ENet's pings, the same seen from either end.
    const liikenne ennen = a.liikennetta(p.vertainen_asiakkaalla);
    p.verkko.eteenpain(2000);
    const liikenne jalkeen = a.liikennetta(p.vertainen_asiakkaalla);
    EXPECT_GT(jalkeen.tavuja_ulos, ennen.tavuja_ulos);
    EXPECT_LT(jalkeen.tavuja_ulos - ennen.tavuja_ulos, 400u);  // a few pings, well under the link's budget
    EXPECT_EQ(jalkeen.tavuja_ulos, h.liikennetta(p.vertainen_isannalla).tavuja_sisaan);
    // Three refusals: a peer that does not exist, an empty message, and one a byte too long. n
    // holds five bytes, so the last length must be turned down before the data is read.
    EXPECT_FALSE(a.laheta(p.vertainen_asiakkaalla + 1, n.data(), n.size(), false));
    EXPECT_FALSE(a.laheta(p.vertainen_asiakkaalla, n.data(), 0, false));
    EXPECT_FALSE(a.laheta(p.vertainen_asiakkaalla, n.data(), VIESTI_MAX + 1, true));
}

TEST(Silmukka, TaysiIsantaPaastaaVainYhden) {
    // Built by hand instead of with pari, since it takes two clients and a host with room for one.
    silmukka_verkko v(1);
    int h = v.kone(1), a = v.kone(), b = v.kone();
    int va = v.yhdista(a, h);
    int vb = v.yhdista(b, h);
    v.eteenpain(100);
    EXPECT_EQ(kaikki(v.paate(h)).size(), 1u);
    std::vector<tapahtuma> ea = kaikki(v.paate(a)), eb = kaikki(v.paate(b));
    ASSERT_EQ(ea.size(), 1u);
    EXPECT_EQ(ea[0].laji, tapahtuma::YHDISTYI);
    // The client turned away hears first that it connected and then that the link broke, in that
    // order.
    ASSERT_EQ(eb.size(), 2u);
    EXPECT_EQ(eb[0].laji, tapahtuma::YHDISTYI);
    EXPECT_EQ(eb[1].laji, tapahtuma::KATKESI);
    EXPECT_EQ(eb[1].vertainen, vb);
    tavut_ n = viesti(1, true);
    EXPECT_TRUE(v.paate(a).laheta(va, n.data(), n.size(), true));
    EXPECT_FALSE(v.paate(b).laheta(vb, n.data(), n.size(), true));
}

TEST(Silmukka, LyhytKatkoViivyttaaPitkaKatkaisee) {
    linkin_ehdot e;
    e.viive_ms = 20;
    pari p(3, e);
    kuljetus &a = p.verkko.paate(p.asiakas);
    kuljetus &h = p.verkko.paate(p.isanta);
    p.verkko.katko(p.asiakas, p.isanta, true);
    // Sends 0 to 2 reliably and 100 to 102 unreliably into the cut. Once it ends, the first three
    // are resent and the others stay lost.
    for (std::uint32_t i = 0; i < 3; i++) {
        tavut_ r = viesti(i, true), n = viesti(100 + i, false);
        ASSERT_TRUE(a.laheta(p.vertainen_asiakkaalla, r.data(), r.size(), true));
        ASSERT_TRUE(a.laheta(p.vertainen_asiakkaalla, n.data(), n.size(), false));
    }
    p.verkko.eteenpain(2000);
    EXPECT_TRUE(kaikki(h).empty());
    EXPECT_GE(h.hiljaisuus_ms(p.vertainen_isannalla), 2000);
    p.verkko.katko(p.asiakas, p.isanta, false);
    p.verkko.eteenpain(100);
    std::vector<std::uint32_t> tulleet;
    for (const tapahtuma &t : kaikki(h)) tulleet.push_back(numero(t.data));
    EXPECT_EQ(tulleet, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_LE(h.hiljaisuus_ms(p.vertainen_isannalla), 100);

    // Past the time limit both sides hear the link is gone.
    p.verkko.katko(p.asiakas, p.isanta, true);
    // 4900 ms without an event and 200 more with one put the time limit between the two.
    p.verkko.eteenpain(4900);
    EXPECT_TRUE(kaikki(h).empty());
    p.verkko.eteenpain(200);
    std::vector<tapahtuma> eh = kaikki(h), ea = kaikki(a);
    ASSERT_EQ(eh.size(), 1u);
    EXPECT_EQ(eh[0].laji, tapahtuma::KATKESI);
    ASSERT_EQ(ea.size(), 1u);
    EXPECT_EQ(ea[0].laji, tapahtuma::KATKESI);
    tavut_ r = viesti(9, true);
    EXPECT_FALSE(a.laheta(p.vertainen_asiakkaalla, r.data(), r.size(), true));
    // -1 tells that there is no link to measure, as opposed to 0 ms of silence.
    EXPECT_EQ(h.hiljaisuus_ms(p.vertainen_isannalla), -1);
}

TEST(Silmukka, KatkaisuToimittaaEnsinLahetetyt) {
    linkin_ehdot e;
    e.viive_ms = 30;
    e.heilunta_ms = 20;
    e.katoaa = 0.3;
    pari p(5, e);
    kuljetus &a = p.verkko.paate(p.asiakas);
    for (std::uint32_t i = 0; i < 5; i++) {
        tavut_ r = viesti(i, true);
        ASSERT_TRUE(a.laheta(p.vertainen_asiakkaalla, r.data(), r.size(), true));
    }
    a.katkaise(p.vertainen_asiakkaalla);
    tavut_ r = viesti(9, true);
    // Refused at once, though the five sent earlier are still on their way.
    EXPECT_FALSE(a.laheta(p.vertainen_asiakkaalla, r.data(), r.size(), true));
    p.verkko.eteenpain(1000);
    std::vector<tapahtuma> eh = kaikki(p.verkko.paate(p.isanta));
    // Five messages and then the break, which must not overtake them despite loss and jitter.
    ASSERT_EQ(eh.size(), 6u);
    for (std::uint32_t i = 0; i < 5; i++) EXPECT_EQ(numero(eh[i].data), i);
    EXPECT_EQ(eh[5].laji, tapahtuma::KATKESI);
    EXPECT_EQ(eh[5].vertainen, p.vertainen_isannalla);
    // The end that cut the link gets no event about it.
    EXPECT_TRUE(kaikki(a).empty());
}

TEST(Silmukka, TulvaEiKasvataJonoaRajatta) {
    pari p(2);
    kuljetus &a = p.verkko.paate(p.asiakas);
    kuljetus &h = p.verkko.paate(p.isanta);
    // Unreliable ones past the bound are dropped; the link stays.
    for (std::uint32_t i = 0; i < JONO_MAX + 500; i++) {
        tavut_ n = viesti(i, false);
        // laheta still returns true past the bound: an unreliable message is dropped without the
        // sender being told.
        ASSERT_TRUE(a.laheta(p.vertainen_asiakkaalla, n.data(), n.size(), false));
    }
    p.verkko.eteenpain(10);
    std::vector<tapahtuma> eh = kaikki(h);
    EXPECT_EQ(eh.size(), JONO_MAX);
    // Reliable ones past it cut the sender off.
    bool lahti = true;
    // The host's queue is not read during the loop, so it fills up until the link is cut and
    // laheta returns false.
    for (std::uint32_t i = 0; i < JONO_MAX + 500 && lahti; i++) {
        tavut_ r = viesti(i, true);
        lahti = a.laheta(p.vertainen_asiakkaalla, r.data(), r.size(), true);
        p.verkko.eteenpain(1);
    }
    p.verkko.eteenpain(10);
    eh = kaikki(h);
    // One over the bound, because the KATKESI event has to fit in even when the queue is full of
    // messages.
    EXPECT_LE(eh.size(), JONO_MAX + 1);
    ASSERT_FALSE(eh.empty());
    EXPECT_EQ(eh.back().laji, tapahtuma::KATKESI);
    std::vector<tapahtuma> ea = kaikki(a);
    ASSERT_EQ(ea.size(), 1u);
    EXPECT_EQ(ea[0].laji, tapahtuma::KATKESI);
}

}  // namespace
}  // namespace kaarto::verkko
