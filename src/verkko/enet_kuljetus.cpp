// The transport over ENet: the only file that knows ENet. Channel 0 carries
// reliable ordered messages, channel 1 unsequenced ones, channel 2 the
// transport's own probes of the round trip.
//
// The round trip is the transport's own: ENet measures only reliable
// messages, and a match sends none, so its figure would stay what the
// lobby's last one took, a start-up pause included. Every KIERTOVALI_MS the
// transport sends each peer a probe on a channel of its own (never passed
// up), the peer's transport echoes it at
// once, and the round trip is the median of the last few echoes. One probe
// is out at a time, so a peer that stops reading for a while gives one slow
// echo, which the median leaves out.
#include <enet/enet.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>

#include "verkko/kuljetus.h"
#include "verkko/nimihaku.h"

namespace kaarto::verkko {

namespace {

constexpr enet_uint8 LUOTETTAVA_KANAVA = 0, NOPEA_KANAVA = 1, LUOTAINKANAVA = 2, KANAVIA = 3;
// A peer whose reliable messages go unanswered this long is gone. Well past
// the 5 s after which network play gives a silent link up by itself: ENet's
// resends back off, doubling, so after a cut of a few seconds the first resend
// that gets through may come almost twice the cut after the first try, and a
// link that is back must not be dropped for that.
constexpr enet_uint32 AIKARAJA_MS = 12000;
// Room for one whole snapshot in flight and a little more.
constexpr std::size_t ODOTTAVAA_MAX = 4 * VIESTI_MAX;
// The longest a join waits for its host name to be looked up.
constexpr int NIMIHAUN_RAJA_MS = 5000;

// The round trip's probes: 'K' (a probe) or 'V' (its echo), then the
// prober's clock, 4 bytes.
constexpr std::uint8_t KYSYY = 'K', VASTAA = 'V';
constexpr std::size_t LUOTAIN = 5;
constexpr enet_uint32 KIERTOVALI_MS = 500;
constexpr int KIERTOJA = 5;  // echoes the median is taken of

struct vertaistila {
    int id;
    liikenne liik;
    bool oma_katkaisu = false;  // we cut it: its DISCONNECT is no news
    enet_uint32 kuultu = 0;     // when a datagram last came from its address
    enet_uint32 luodattu = 0;   // when the last probe went (its clock word)
    bool luodattu_kerran = false;
    bool odottaa = false;       // its echo has not come
    int kierrot[KIERTOJA] = {};
    int kiertoja = 0;           // echoes heard in all
};

bool alusta() {
    static bool ok = enet_initialize() == 0;
    return ok;
}

class enet_kuljetus : public kuljetus {
   public:
    enet_kuljetus(ENetHost *h, int max) : h_(h), max_(max) {
        h_->maximumPacketSize = VIESTI_MAX;
        h_->maximumWaitingData = ODOTTAVAA_MAX;
        h_->intercept = &enet_kuljetus::saapui;
    }

    ~enet_kuljetus() override {
        for (std::size_t i = 0; i < h_->peerCount; i++) {
            ENetPeer &p = h_->peers[i];
            if (p.state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect(&p, 0);
        }
        enet_host_flush(h_);
        for (std::size_t i = 0; i < h_->peerCount; i++) h_->peers[i].data = nullptr;
        enet_host_destroy(h_);
    }

    // A client's one peer, connecting now.
    int yhdista(const ENetAddress &osoite) {
        ENetPeer *p = enet_host_connect(h_, &osoite, KANAVIA, 0);
        if (!p) return -1;
        enet_peer_timeout(p, 0, AIKARAJA_MS, AIKARAJA_MS);
        return ota(p);
    }

    bool laheta(int v, const std::uint8_t *d, std::size_t n, bool luotettava) override {
        ENetPeer *p = auki(v);
        if (!p || n == 0 || n > VIESTI_MAX) return false;
        ENetPacket *pk = enet_packet_create(d, n, luotettava ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        if (!pk) return false;
        if (enet_peer_send(p, luotettava ? LUOTETTAVA_KANAVA : NOPEA_KANAVA, pk) < 0) {
            enet_packet_destroy(pk);
            return false;
        }
        return true;
    }

    void vie() override {
        luotaa();
        enet_host_flush(h_);
        laske_lahetetyt();
    }

    bool kysele(tapahtuma &t) override {
        luotaa();
        ENetEvent e;
        while (jono_.size() < JONO_MAX && enet_host_service(h_, &e, 0) > 0) kasittele(e);
        laske_lahetetyt();
        if (jono_.empty()) return false;
        t = std::move(jono_.front());
        jono_.pop_front();
        return true;
    }

    void katkaise(int v) override {
        ENetPeer *p = auki(v);
        if (!p) return;
        tila(p)->oma_katkaisu = true;
        enet_peer_disconnect_later(p, 0);
    }

    int kiertoaika_ms(int v) const override {
        const ENetPeer *p = auki(v);
        if (!p) return 0;
        const vertaistila &t = *tila(p);
        // Until the first echo: ENet's own figure from the handshake.
        if (t.kiertoja == 0) return static_cast<int>(p->roundTripTime);
        const int n = t.kiertoja < KIERTOJA ? t.kiertoja : KIERTOJA;
        int k[KIERTOJA];
        std::copy(t.kierrot, t.kierrot + n, k);
        // The lower middle: of two, the smaller (one may be a pause's).
        std::nth_element(k, k + (n - 1) / 2, k + n);
        return k[(n - 1) / 2];
    }

    int hiljaisuus_ms(int v) const override {
        const ENetPeer *p = auki(v);
        if (!p) return -1;
        // ENet's own time moves only with acknowledgements, which wait out
        // its resends' back-off after a cut: any datagram counts.
        const enet_uint32 nyt = enet_time_get(), kuultu = tila(p)->kuultu;
        // A new peer's ENet time is 0 until its first acknowledgement.
        const bool myohemmin =
            kuultu && (p->lastReceiveTime == 0 || static_cast<std::int32_t>(kuultu - p->lastReceiveTime) > 0);
        const enet_uint32 viimeksi = myohemmin ? kuultu : p->lastReceiveTime;
        return static_cast<int>(static_cast<enet_uint32>(nyt - viimeksi) & 0x7fffffff);
    }

    liikenne liikennetta(int v) const override {
        auto i = tilat_.find(v);
        return i == tilat_.end() ? liikenne{} : i->second.liik;
    }

    std::uint16_t portti() const { return h_->address.port; }

   private:
    static vertaistila *tila(const ENetPeer *p) { return static_cast<vertaistila *>(p->data); }

    static void luotain(ENetPeer *p, std::uint8_t laji, enet_uint32 aika) {
        const std::uint8_t d[LUOTAIN] = {laji, static_cast<std::uint8_t>(aika), static_cast<std::uint8_t>(aika >> 8),
                                         static_cast<std::uint8_t>(aika >> 16), static_cast<std::uint8_t>(aika >> 24)};
        if (ENetPacket *pk = enet_packet_create(d, sizeof d, ENET_PACKET_FLAG_UNSEQUENCED))
            if (enet_peer_send(p, LUOTAINKANAVA, pk) < 0) enet_packet_destroy(pk);
    }

    // A probe to every peer whose last one went KIERTOVALI_MS ago.
    void luotaa() {
        const enet_uint32 nyt = enet_time_get();
        for (std::size_t k = 0; k < h_->peerCount; k++) {
            ENetPeer &p = h_->peers[k];
            vertaistila *t = tila(&p);
            if (!t || t->oma_katkaisu || p.state != ENET_PEER_STATE_CONNECTED) continue;
            const enet_uint32 kulunut = nyt - t->luodattu;
            // A probe lost on the way is given up after the link's time limit.
            if (t->luodattu_kerran && (kulunut < KIERTOVALI_MS || (t->odottaa && kulunut < AIKARAJA_MS))) continue;
            t->luodattu = nyt;
            t->luodattu_kerran = true;
            t->odottaa = true;
            luotain(&p, KYSYY, nyt);
        }
    }

    // What came on the probes' channel: a probe is echoed, an echo of the
    // probe that is out is a round trip, anything else is dropped.
    void luotaimen(ENetPeer *p, vertaistila *t, const std::uint8_t *d, std::size_t n) {
        if (n != LUOTAIN) return;
        const enet_uint32 aika = static_cast<enet_uint32>(d[1]) | static_cast<enet_uint32>(d[2]) << 8 |
                                 static_cast<enet_uint32>(d[3]) << 16 | static_cast<enet_uint32>(d[4]) << 24;
        if (d[0] == KYSYY) {
            luotain(p, VASTAA, aika);
        } else if (d[0] == VASTAA) {
            // Only the echo of the probe that is out counts.
            if (t->odottaa && aika == t->luodattu) {
                t->odottaa = false;
                t->kierrot[t->kiertoja++ % KIERTOJA] = static_cast<int>(enet_time_get() - aika);
            }
        }
    }

    ENetPeer *auki(int v) const {
        auto i = tilat_.find(v);
        if (i == tilat_.end() || i->second.oma_katkaisu) return nullptr;
        for (std::size_t k = 0; k < h_->peerCount; k++) {
            ENetPeer &p = h_->peers[k];
            if (p.data == &i->second) return p.state == ENET_PEER_STATE_CONNECTED ? &p : nullptr;
        }
        return nullptr;
    }

    int ota(ENetPeer *p) {
        int id = seuraava_++;
        vertaistila &t = tilat_[id];
        t.id = id;
        t.kuultu = enet_time_get();  // a new peer's silence counts from now
        p->data = &t;
        return id;
    }

    void pois(ENetPeer *p) {
        if (vertaistila *t = tila(p)) tilat_.erase(t->id);
        p->data = nullptr;
    }

    int yhteyksia() const {
        int n = 0;
        for (const auto &t : tilat_)
            if (!t.second.oma_katkaisu) n++;
        return n;
    }

    void kasittele(ENetEvent &e) {
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (!tila(e.peer)) {
                    // A new machine on the host.
                    if (yhteyksia() >= max_) {
                        enet_peer_disconnect_now(e.peer, 0);
                        return;
                    }
                    enet_peer_timeout(e.peer, 0, AIKARAJA_MS, AIKARAJA_MS);
                    ota(e.peer);
                }
                tila(e.peer)->kuultu = enet_time_get();
                jono_.push_back(tapahtuma{tapahtuma::YHDISTYI, tila(e.peer)->id, {}});
                return;
            case ENET_EVENT_TYPE_RECEIVE: {
                vertaistila *t = tila(e.peer);
                if (t) t->kuultu = enet_time_get();
                bool luotettava = (e.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
                if (t && !t->oma_katkaisu && e.channelID == LUOTAINKANAVA) {
                    luotaimen(e.peer, t, e.packet->data, e.packet->dataLength);
                } else if (t && !t->oma_katkaisu && e.packet->dataLength >= 1 && e.packet->dataLength <= VIESTI_MAX) {
                    if (jono_.size() < JONO_MAX) {
                        const std::uint8_t *d = e.packet->data;
                        jono_.push_back(
                            tapahtuma{tapahtuma::VIESTI, t->id, std::vector<std::uint8_t>(d, d + e.packet->dataLength)});
                    } else if (luotettava) {
                        // Reliable messages faster than they are read: that peer floods.
                        jono_.push_back(tapahtuma{tapahtuma::KATKESI, t->id, {}});
                        t->oma_katkaisu = true;
                        enet_peer_disconnect_now(e.peer, 0);
                        pois(e.peer);
                    }
                }
                enet_packet_destroy(e.packet);
                return;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                if (vertaistila *t = tila(e.peer)) {
                    if (!t->oma_katkaisu) jono_.push_back(tapahtuma{tapahtuma::KATKESI, t->id, {}});
                    pois(e.peer);
                }
                return;
            case ENET_EVENT_TYPE_NONE: return;
        }
    }

    // Every datagram that reaches the socket, before ENet reads it: counted
    // against the peer it came from.
    static int ENET_CALLBACK saapui(ENetHost *h, ENetEvent *) {
        for (std::size_t k = 0; k < h->peerCount; k++) {
            ENetPeer &p = h->peers[k];
            if (p.data && p.address.host == h->receivedAddress.host && p.address.port == h->receivedAddress.port) {
                vertaistila *t = tila(&p);
                t->liik.tavuja_sisaan += h->receivedDataLength + IP_UDP_OTSAKE;
                t->liik.paketteja_sisaan++;
                t->kuultu = enet_time_get();
                break;
            }
        }
        return 0;
    }

    // A client's sends are all to its one peer.
    void laske_lahetetyt() {
        if (tilat_.size() == 1 && h_->peerCount == 1) {
            vertaistila &t = tilat_.begin()->second;
            t.liik.tavuja_ulos += h_->totalSentData + std::uint64_t{IP_UDP_OTSAKE} * h_->totalSentPackets;
            t.liik.paketteja_ulos += h_->totalSentPackets;
        }
        h_->totalSentData = 0;
        h_->totalSentPackets = 0;
    }

    ENetHost *h_;
    int max_;
    int seuraava_ = 1;
    std::map<int, vertaistila> tilat_;
    std::deque<tapahtuma> jono_;
};

}  // namespace

std::unique_ptr<kuljetus> isannoi(std::uint16_t portti, int vertaisia, std::string &virhe, std::uint16_t *saatu) {
    if (!alusta()) {
        virhe = "Verkkoa ei saatu käyttöön.";
        return nullptr;
    }
    if (vertaisia < 1 || vertaisia > VERTAISIA_MAX) vertaisia = VERTAISIA_MAX;
    ENetAddress a;
    a.host = ENET_HOST_ANY;
    a.port = portti;
    // One slot more than taken, so that a machine past the limit is answered
    // (and let go) instead of left waiting.
    ENetHost *h = enet_host_create(&a, static_cast<std::size_t>(vertaisia) + 1, KANAVIA, 0, 0);
    if (!h) {
        virhe = "UDP-porttia " + std::to_string(portti) + " ei saatu käyttöön (onko se jo käytössä?).";
        return nullptr;
    }
    auto k = std::make_unique<enet_kuljetus>(h, vertaisia);
    if (saatu) *saatu = k->portti();
    return k;
}

std::unique_ptr<kuljetus> liity(const std::string &osoite, std::uint16_t portti, std::string &virhe) {
    if (!alusta()) {
        virhe = "Verkkoa ei saatu käyttöön.";
        return nullptr;
    }
    for (unsigned char c : osoite)
        if (c < 0x20 || c == 0x7f) {
            virhe = "Osoitteessa on ohjausmerkkejä.";
            return nullptr;
        }
    if (osoite.find(':') != std::string::npos) {
        virhe = "IPv6-osoitteeseen ei voi liittyä: tämän koneen verkkokirjasto tuntee vain IPv4:n. Käytä IPv4-osoitetta.";
        return nullptr;
    }
    ENetAddress a;
    const nimen_haku haku = hae_nimi(osoite, NIMIHAUN_RAJA_MS, [](const std::string &nimi, std::uint32_t &ip) {
        ENetAddress e;
        if (enet_address_set_host(&e, nimi.c_str()) != 0) return false;
        ip = e.host;
        return true;
    }, a.host);
    if (haku == nimen_haku::ei_loytynyt) {
        virhe = "Osoitetta " + osoite + " ei löytynyt.";
        return nullptr;
    }
    if (haku == nimen_haku::kesti_liian_kauan) {
        virhe = "Osoitteen " + osoite + " haku kesti liian kauan (toimiiko nimipalvelu?). Kokeile IPv4-osoitetta.";
        return nullptr;
    }
    a.port = portti;
    ENetHost *h = enet_host_create(nullptr, 1, KANAVIA, 0, 0);
    if (!h) {
        virhe = "Verkkoyhteyttä ei saatu avattua.";
        return nullptr;
    }
    auto k = std::make_unique<enet_kuljetus>(h, 1);
    if (k->yhdista(a) < 0) {
        virhe = "Yhteyttä osoitteeseen " + osoite + " ei saatu avattua.";
        return nullptr;
    }
    return k;
}

}  // namespace kaarto::verkko
