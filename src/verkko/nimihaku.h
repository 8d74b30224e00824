// A host name looked up with a time limit. The system's lookup can wait on a
// slow or unreachable name server for many seconds, and the game's window
// would stand still all that while; past the limit the join gives up with a
// message and the lookup finishes (and is forgotten) on a thread of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kaarto::verkko {

enum class nimen_haku { loytyi, ei_loytynyt, kesti_liian_kauan };

// Looks `nimi` up with `hakija` (which writes the address into its second
// argument and tells whether it found one) and waits at most `raja_ms`.
// The address is written to `osoite` only when it was found in time.
using nimen_hakija = std::function<bool(const std::string &nimi, std::uint32_t &osoite)>;
nimen_haku hae_nimi(const std::string &nimi, int raja_ms, const nimen_hakija &hakija, std::uint32_t &osoite);

}  // namespace kaarto::verkko
