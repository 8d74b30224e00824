// Fuzz target: arbitrary bytes as a command line (NUL bytes part the words).
// It must end in one of its three outcomes, say what it says within bounds,
// put no raw control byte on the terminal, and keep --help within 80 columns.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lisat/komentorivi.h"
#include "lisat/lisat.h"
#include "shell/lisarivit.h"

using namespace kaarto;

namespace {

void lopeta(const std::string &miksi) {
    std::fprintf(stderr, "komentorivi_fuzz: %s\n", miksi.c_str());
    std::abort();
}

std::string tulosta(char *p, size_t n) {
    std::string s(p, n);
    std::free(p);
    return s;
}

void tarkista(const std::string &teksti, const char *mika, size_t leveys) {
    size_t sarake = 0;
    for (char c : teksti) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (c == '\n') {
            sarake = 0;
            continue;
        }
        if (b < 0x20 || b == 0x7F) lopeta(std::string("a raw control byte on ") + mika);
        sarake += (b & 0xC0) != 0x80;
        if (sarake > leveys) lopeta(std::string("a line too long on ") + mika);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    kokoa_lisat();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
    std::vector<std::string> sanat{"kaarto"};
    std::string sana;
    for (size_t i = 0; i < n && sanat.size() < 16; i++) {
        if (d[i] == 0) {
            sanat.push_back(sana);
            sana.clear();
        } else {
            sana += static_cast<char>(d[i]);
        }
    }
    if (!sana.empty() && sanat.size() < 16) sanat.push_back(sana);
    std::vector<char *> argv;
    for (std::string &s : sanat) argv.push_back(s.data());
    argv.push_back(nullptr);

    char *ulos_p = nullptr, *virheet_p = nullptr;
    size_t ulos_n = 0, virheet_n = 0;
    std::FILE *ulos = open_memstream(&ulos_p, &ulos_n), *virheet = open_memstream(&virheet_p, &virheet_n);
    lisat::unohda();
    const int tila = lisat::lue_komentorivi(static_cast<int>(sanat.size()), argv.data(), ulos, virheet);
    std::fclose(ulos);
    std::fclose(virheet);
    const std::string u = tulosta(ulos_p, ulos_n), v = tulosta(virheet_p, virheet_n);
    lisat::unohda();

    if (tila != -1 && tila != 0 && tila != 2) lopeta("an exit status of no meaning");
    if ((tila == 2) != !v.empty() || (tila == 2 && !u.empty())) lopeta("errors and status disagree");
    if (tila == 2 && v.rfind("kaarto: ", 0) != 0) lopeta("an error without the program's name");
    // Quoted words are cut (60 characters, an escaped byte is 4 columns), so
    // a message has a bound whatever the words' length.
    if (v.size() > 1200) lopeta("an error message too long");
    tarkista(u, "stdout", 80);
    // One message line, and the line that points to --help.
    tarkista(v, "stderr", 1000);
    return 0;
}
