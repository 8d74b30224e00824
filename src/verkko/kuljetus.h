// The network transport seam. The match and the session above it see peers,
// messages and events only; ENet lives in enet_kuljetus.cpp alone, and
// silmukka.h gives an in-process twin with a simulated clock for unit tests.
//
// Peer numbers come from the YHDISTYI event and are never reused inside one
// transport, so a late message of a peer that left can never pass for a new
// peer's. A client sees the host as its one peer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kaarto::verkko {

// The host takes at most three other players' machines and, later, eight
// spectators; a connection past its limit is let in and at once let go (the
// client hears YHDISTYI, then KATKESI; the host nothing).
constexpr int PELAAJAKONEITA_MAX = 3;
constexpr int KATSOJIA_MAX = 8;
constexpr int VERTAISIA_MAX = PELAAJAKONEITA_MAX + KATSOJIA_MAX;

// The largest message either side takes (a snapshot with room to spare);
// anything longer is refused before it is stored.
constexpr std::size_t VIESTI_MAX = 512 * 1024;
// Events waiting to be asked for: past this, unreliable messages are dropped
// and a peer that floods reliable ones is cut off.
constexpr std::size_t JONO_MAX = 1024;

constexpr std::uint16_t OLETUSPORTTI = 27960;

struct tapahtuma {
    enum laji_t { YHDISTYI, VIESTI, KATKESI } laji;
    int vertainen;
    std::vector<std::uint8_t> data;
};

// Bytes and datagrams of one link, UDP payload plus the UDP and IPv4 headers
// (28 bytes a datagram): what the link costs.
struct liikenne {
    std::uint64_t tavuja_sisaan = 0, tavuja_ulos = 0;
    std::uint64_t paketteja_sisaan = 0, paketteja_ulos = 0;
};
constexpr int IP_UDP_OTSAKE = 28;

class kuljetus {
   public:
    virtual ~kuljetus() = default;
    // Sends to one peer. luotettava: reliable+ordered channel; else unreliable+unsequenced.
    // False when the peer is unknown or gone, or the message is empty or too long.
    // Messages wait for vie() or the next kysele(), so that one frame's
    // messages to a peer share a datagram (and its headers).
    virtual bool laheta(int vertainen, const std::uint8_t *p, std::size_t n, bool luotettava) = 0;
    virtual void vie() = 0;
    // Next event without blocking; false when none.
    virtual bool kysele(tapahtuma &t) = 0;
    // Lets the peer go: what was sent to it before still goes, then it hears
    // KATKESI; this side hears nothing more of it.
    virtual void katkaise(int vertainen) = 0;
    virtual int kiertoaika_ms(int vertainen) const = 0;  // round-trip estimate

    // Milliseconds since anything last came from the peer (-1: unknown peer).
    virtual int hiljaisuus_ms(int vertainen) const = 0;
    // What has crossed the link so far (the twin counts ENet's own pings and
    // acknowledgements as ENet would send them). ENet cannot tell one peer's share of
    // the host's sends, so the real transport counts what arrives from each
    // peer exactly and tavuja_ulos only on a client (the host's sends to a
    // peer are that peer's tavuja_sisaan, and the test relay counts both).
    virtual liikenne liikennetta(int vertainen) const = 0;
};

// The real transport over UDP. Debian's ENet 1.3.17 speaks IPv4 only: the
// host listens on every IPv4 address, and an IPv6 address to join (::1 too)
// is refused with a message; "localhost" is 127.0.0.1.
// Null with a Finnish message in `virhe` when the port cannot be had or the
// address cannot be read.
// Port 0 takes any free port; `saatu` tells which.
std::unique_ptr<kuljetus> isannoi(std::uint16_t portti, int vertaisia, std::string &virhe,
                                  std::uint16_t *saatu = nullptr);
std::unique_ptr<kuljetus> liity(const std::string &osoite, std::uint16_t portti, std::string &virhe);

// "osoite", "osoite:portti", "[osoite]:portti" (the port stays `portti` when
// none is given). False with a Finnish message for an empty address, a bad
// or zero port, or an address with control bytes.
bool lue_osoite(const std::string &teksti, std::string &osoite, std::uint16_t &portti, std::string &virhe);

}  // namespace kaarto::verkko
