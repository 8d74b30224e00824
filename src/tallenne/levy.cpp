// Recording files on the disk.
#include "tallenne/levy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kaarto::tallenne {

const char *const KANSIO = "tallenteet";

namespace {

const char *const ALKU = "ottelu-";
const char *const PAATE = ".ktl";

// Takes the error number as an argument so that a caller can save errno before a close or unlink
// changes it.
std::string syy_errnosta(int e) {
    switch (e) {
        case ENOENT: return "tiedostoa tai kansiota ei ole";
        case EACCES:
        case EPERM: return "oikeudet eivät riitä";
        case EROFS: return "levy on vain luettava";
        case ENOSPC:
        case EDQUOT: return "levy on täynnä";
        case EISDIR: return "se on kansio";
        case ENOTDIR: return "polun osa ei ole kansio";
        default: return std::string("virhe ") + std::to_string(e);
    }
}

// A run of zero digits counts as a failure, so a name ending in a bare "-" is not accepted as
// numbered.
bool numeroita(const std::string &s, std::size_t alku, std::size_t n) {
    if (n == 0 || alku + n > s.size()) return false;
    for (std::size_t i = alku; i < alku + n; i++)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Names uusi_nimi gives: ottelu-YYYYMMDD-HHMMSS[-N].ktl.
bool tallenteen_nimi(const std::string &n) {
    const std::size_t a = std::strlen(ALKU), p = std::strlen(PAATE);
    // The length test comes first: 7 + 15 + 4 = 26 characters is the shortest name, and it keeps
    // the subtractions and the indexing of k below within bounds.
    if (n.size() < a + 15 + p || n.compare(0, a, ALKU) != 0 || n.compare(n.size() - p, p, PAATE) != 0) return false;
    const std::string k = n.substr(a, n.size() - a - p);
    if (!numeroita(k, 0, 8) || k[8] != '-' || !numeroita(k, 9, 6)) return false;
    // For the stamp followed by "-2", k has 17 characters: k[15] is the dash and one digit is
    // checked from position 16.
    return k.size() == 15 || (k[15] == '-' && numeroita(k, 16, k.size() - 16));
}

}  // namespace

std::string lue_tiedosto(const std::string &polku, std::uint64_t sormenjalki, tallenne &t) {
    int fd = open(polku.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return syy_errnosta(errno);
    struct stat st;
    // The check uses the open descriptor, so it concerns the same file that is read below even if
    // the path is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return "se ei ole tavallinen tiedosto";
    }
    // Tested before the buffer is made, so the size of the file cannot ask for more than KOKO_MAX
    // + 1 bytes.
    if (static_cast<std::uint64_t>(st.st_size) > KOKO_MAX) {
        close(fd);
        return "tiedosto on liian suuri tallenteeksi";
    }
    // One byte more than the size said: a file that grew meanwhile is noticed.
    std::vector<std::uint8_t> b(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t n = 0;
    // read may return less than asked, so the loop goes on until the end of the file or a full
    // buffer. The count n, not the earlier size, goes to lue, which compares it with the length
    // stored in the recording.
    while (n < b.size()) {
        ssize_t r = read(fd, b.data() + n, b.size() - n);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            // close may overwrite errno, so the reason is kept first.
            int e = errno;
            close(fd);
            return syy_errnosta(e);
        }
        if (r == 0) break;
        n += static_cast<std::size_t>(r);
    }
    close(fd);
    return lue(b.data(), n, sormenjalki, t);
}

std::string kirjoita_tiedosto(const std::string &polku, const std::vector<std::uint8_t> &tavut) {
    // A device or a pipe named on the command line is written as it is.
    struct stat st;
    const bool laite = stat(polku.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    // The temporary file lies in the same folder as the target, because rename cannot move a file
    // between file systems.
    const std::string uusi = laite ? polku : polku + ".uusi";
    if (!laite && stat(polku.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return syy_errnosta(EISDIR);
    int fd = laite ? open(polku.c_str(), O_WRONLY | O_CLOEXEC)
                   : open(uusi.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return syy_errnosta(errno);
    int virhe = 0;
    std::size_t n = 0;
    while (n < tavut.size() && !virhe) {
        ssize_t r = write(fd, tavut.data() + n, tavut.size() - n);
        if (r < 0 && errno == EINTR) continue;
        // A write that returns 0 is taken as a full disk; without that the loop could repeat for
        // ever.
        if (r <= 0) virhe = r < 0 ? errno : ENOSPC;
        else n += static_cast<std::size_t>(r);
    }
    // The flush comes before the rename, so an existing recording is replaced only once the new
    // bytes have been flushed without an error.
    if (!virhe && fsync(fd) != 0 && errno != EINVAL) virhe = errno;  // EINVAL: a device such as /dev/full
    if (close(fd) != 0 && !virhe) virhe = errno;
    if (!virhe && !laite && std::rename(uusi.c_str(), polku.c_str()) != 0) virhe = errno;
    if (virhe) {
        // Only the temporary file is removed; whatever stood at polku before stays as it was.
        if (!laite) unlink(uusi.c_str());
        return syy_errnosta(virhe);
    }
    return "";
}

std::string uusi_nimi(const std::string &kansio, std::time_t aika) {
    std::tm t{};
    localtime_r(&aika, &t);
    char leima[32];
    std::strftime(leima, sizeof leima, "%Y%m%d-%H%M%S", &t);
    const std::string pohja = kansio + "/" + ALKU + leima;
    std::string nimi = pohja + PAATE;
    struct stat st;
    // The plain name is tried first and the suffixes start from 2, as the plain one counts as the
    // first of its second.
    for (int i = 2; stat(nimi.c_str(), &st) == 0 && i < 1000; i++) nimi = pohja + "-" + std::to_string(i) + PAATE;
    return nimi;
}

void siivoa(const std::string &kansio, int jata) {
    DIR *d = opendir(kansio.c_str());
    if (!d) return;
    std::vector<std::string> nimet;
    while (dirent *e = readdir(d))
        if (tallenteen_nimi(e->d_name)) nimet.push_back(e->d_name);
    closedir(d);
    if (static_cast<int>(nimet.size()) <= jata) return;
    // Oldest first; "-2" sorts after the plain name of the same second.
    std::sort(nimet.begin(), nimet.end(), [](const std::string &x, const std::string &y) {
        // 22 characters are "ottelu-" (7) and the stamp (15). Year-first digits of fixed width
        // make text order the same as time order.
        std::string a = x.substr(0, 22), b = y.substr(0, 22);
        if (a != b) return a < b;
        // Within one second the shorter name is older, so "-9" comes before "-10", which plain
        // text order would reverse.
        if (x.size() != y.size()) return x.size() < y.size();
        return x < y;
    });
    // With 23 names and jata 20, i takes the values 0, 1 and 2, the three oldest. Adding jata to i
    // avoids a subtraction of unsigned sizes.
    for (std::size_t i = 0; i + static_cast<std::size_t>(jata) < nimet.size(); i++)
        unlink((kansio + "/" + nimet[i]).c_str());
}

}  // namespace kaarto::tallenne
