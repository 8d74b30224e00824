#include "verkko/nimihaku.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace kaarto::verkko {

namespace {

// Shared by the waiting caller and the lookup's thread, which may outlive it.
struct haun_tila {
    std::mutex lukko;
    std::condition_variable valmis;
    bool tehty = false, loytyi = false;
    std::uint32_t osoite = 0;
};

}  // namespace

nimen_haku hae_nimi(const std::string &nimi, int raja_ms, const nimen_hakija &hakija, std::uint32_t &osoite) {
    auto tila = std::make_shared<haun_tila>();
    try {
        std::thread([tila, nimi, hakija] {
            std::uint32_t a = 0;
            const bool loytyi = hakija(nimi, a);
            std::lock_guard<std::mutex> l(tila->lukko);
            tila->tehty = true;
            tila->loytyi = loytyi;
            tila->osoite = a;
            tila->valmis.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        // No thread to be had: look it up here, however long it takes.
        std::uint32_t a = 0;
        if (!hakija(nimi, a)) return nimen_haku::ei_loytynyt;
        osoite = a;
        return nimen_haku::loytyi;
    }
    std::unique_lock<std::mutex> l(tila->lukko);
    if (!tila->valmis.wait_for(l, std::chrono::milliseconds(raja_ms), [&] { return tila->tehty; }))
        return nimen_haku::kesti_liian_kauan;
    if (!tila->loytyi) return nimen_haku::ei_loytynyt;
    osoite = tila->osoite;
    return nimen_haku::loytyi;
}

}  // namespace kaarto::verkko
