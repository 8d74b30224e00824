// The host's UDP port opened on a home router by itself: UPnP first, then
// NAT-PMP; the mapping is closed again at the end. Where no router answers,
// it says so and the host goes on (joiners on the same network, or a router
// opened by hand, still work). Joining machines need none of this.
//
// avaa() waits for the router: at most odotus_ms for each way it tries, so
// call it where a few seconds' wait is fine (or from a thread of its own).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kaarto::verkko {

struct reitittimen_haku {
    bool upnp = true, natpmp = true;
    // The router's UPnP description address; empty: look for one on the local network.
    std::string upnp_kuvaus;
    // The router's IPv4 address for NAT-PMP; empty: the default gateway.
    std::string natpmp_reititin;
    int odotus_ms = 2000;
};

struct portin_avaus {
    bool auki = false;
    std::string tapa;             // "UPnP" or "NAT-PMP" when open
    std::string ulkoinen_osoite;  // as the router tells it (checked), may be empty
    std::uint16_t ulkoinen_portti = 0;
    std::string viesti;           // Finnish, for the network screen: what happened
};

class portinavaaja {
   public:
    explicit portinavaaja(reitittimen_haku h = {});
    ~portinavaaja();  // closes what it opened
    portinavaaja(const portinavaaja &) = delete;
    portinavaaja &operator=(const portinavaaja &) = delete;

    const portin_avaus &avaa(std::uint16_t portti);
    void sulje();
    const portin_avaus &tila() const;

    struct sisus;

   private:
    std::unique_ptr<sisus> s_;
};

}  // namespace kaarto::verkko
