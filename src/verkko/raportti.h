// The recording of a network match as the session confirms it, and the
// report a machine writes when its confirmed hashes part from another's:
// its recording of the match up to the frame where they parted, as a
// recording file (tallenne/) with that frame and this machine in its name,
// so that it replays headless to the fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tallenne/muoto.h"
#include "verkko/istunto.h"

namespace kaarto::verkko {

class verkkotallenne {
   public:
    explicit verkkotallenne(const tallenne::otsake &o) : o_(o) {}

    // The session's confirmed-frame hook. Frames come in order; after the
    // host's snapshot those from it come again, and after a return from a
    // lost link those the host played otherwise: a frame that comes again is
    // taken anew.
    void vahvistettu(int ruutu, const ruudun_kytkimet &k, std::uint64_t tiiviste_jalkeen);

    // The session's seat-change hook: from frame ruutu seat paikka is flown
    // by the computer at level taso, or by its person again (taso 0). A
    // recording holds the changes before its last frame, in frame order.
    void vaihto(int ruutu, int paikka, int taso);

    int ruutuja() const { return static_cast<int>(ruudut_.size()); }
    // The recording of every confirmed frame so far; its end mark holds the
    // hash after the last of them (the scores are not kept here: zero).
    tallenne::tallenne tallenne_nyt() const;
    // The recording of the frames before `ruutu` (the state whose hash
    // parted is the one before that frame), or of all that were confirmed
    // when fewer; its end mark holds the hash of that state.
    tallenne::tallenne tallenne_asti(int ruutu) const;

    // Writes the report of a difference found at `ruutu` into `kansio`:
    // epatahti-RUUTU-koneK.ktl. Empty string, or why it was not written.
    std::string kirjoita_raportti(const std::string &kansio, int ruutu, int kone) const;

   private:
    tallenne::otsake o_;
    std::vector<std::uint32_t> ruudut_;
    std::vector<std::uint64_t> tiivisteet_;
    std::vector<tallenne::vaihto> vaihdot_;
};

// The header of a network match's recording: who sits each seat (the
// machine and its person's name, or the computer at its level).
tallenne::otsake istujineen(tallenne::otsake o, const paikkataulu &t);

// A frame of the recording: seat i's switches in bits 4i..4i+3.
std::uint32_t tallenteen_ruutu(const ruudun_kytkimet &k);

}  // namespace kaarto::verkko
