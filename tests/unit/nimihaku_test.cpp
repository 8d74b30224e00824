// A host name's lookup with a time limit: found, not found, and a lookup
// that hangs, which must not hold the caller past its limit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "verkko/kuljetus.h"
#include "verkko/nimihaku.h"

namespace kaarto::verkko {
namespace {

TEST(Nimihaku, LoytyvaJaPuuttuvaNimi) {
    const nimen_hakija hakija = [](const std::string &nimi, std::uint32_t &ip) {
        if (nimi != "kone.lan") return false;
        ip = 0x0100007f;
        return true;
    };
    std::uint32_t ip = 7;
    EXPECT_EQ(hae_nimi("kone.lan", 5000, hakija, ip), nimen_haku::loytyi);
    EXPECT_EQ(ip, 0x0100007fu);
    ip = 7;
    EXPECT_EQ(hae_nimi("muu.lan", 5000, hakija, ip), nimen_haku::ei_loytynyt);
    EXPECT_EQ(ip, 7u);
}

// The lookup hangs until the test lets it go, long after the caller has
// given up: the caller returns at its limit with the address untouched, and
// the late answer lands nowhere it could harm.
TEST(Nimihaku, JumittunutHakuEiPidataKutsujaa) {
    std::promise<void> paasta;
    std::shared_future<void> lupa = paasta.get_future().share();
    auto valmis = std::make_shared<std::atomic<bool>>(false);
    const nimen_hakija jumissa = [lupa, valmis](const std::string &, std::uint32_t &ip) {
        lupa.wait();
        ip = 0x0100007f;
        *valmis = true;
        return true;
    };
    std::uint32_t ip = 7;
    EXPECT_EQ(hae_nimi("hidas.lan", 50, jumissa, ip), nimen_haku::kesti_liian_kauan);
    EXPECT_EQ(ip, 7u);
    paasta.set_value();
    for (int i = 0; i < 5000 && !*valmis; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(*valmis);
    EXPECT_EQ(ip, 7u);
}

// The real lookup behind a join: a name from the hosts file is found (no
// name server is asked; a name that is not found is the fake's case above).
TEST(Nimihaku, LiittyminenHakeeNimen) {
    std::string virhe;
    std::unique_ptr<kuljetus> k = liity("localhost", 9, virhe);
    EXPECT_TRUE(k) << virhe;
}

}  // namespace
}  // namespace kaarto::verkko
