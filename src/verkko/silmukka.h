// The transport's in-process twin: machines inside one test, joined by links
// with a simulated clock that the test moves on. Each direction of a link may
// delay, jitter, lose, duplicate and reorder packets as its linkin_ehdot and
// the network's seed say (the same run every time). Reliable messages are
// never lost nor reordered; a lost try costs them a round trip, as ENet's
// resend does. A link cut for longer than aikaraja_ms ends with KATKESI on
// both sides, as a silent ENet peer times out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "verkko/kuljetus.h"
#include "verkko/sattuma.h"

namespace kaarto::verkko {

class silmukka_verkko {
   public:
    explicit silmukka_verkko(std::uint64_t siemen, int aikaraja_ms = 5000);
    ~silmukka_verkko();
    silmukka_verkko(const silmukka_verkko &) = delete;
    silmukka_verkko &operator=(const silmukka_verkko &) = delete;

    // A new machine that takes at most `vertaisia` connections; its number.
    int kone(int vertaisia = VERTAISIA_MAX);
    kuljetus &paate(int kone);

    // Machine `asiakas` connects to `isanta`: after a round trip both see
    // YHDISTYI. A host that is full lets the client in and at once go again,
    // as the real transport does: the client hears YHDISTYI, then KATKESI,
    // and the host nothing. Returns the host's peer number on the client.
    int yhdista(int asiakas, int isanta);

    // The faults of one direction (a to b) of every link between two machines.
    void aseta(int a, int b, const linkin_ehdot &e);
    // Cut (or mend) the link between two machines: nothing passes either way.
    void katko(int a, int b, bool poikki);

    // Moves the clock on, delivering whatever falls due, in order of time.
    void eteenpain(int ms);
    std::int64_t nyt_ms() const;

    struct sisus;

   private:
    std::unique_ptr<sisus> s_;
};

}  // namespace kaarto::verkko
