// A gamepad made by the test for Allegro's real Linux joystick driver: the
// driver opens the device it is configured with (joystick_device_0 in
// allegro.cfg), asks it by ioctl what it is and then reads js_event records
// from it. The test makes that device a FIFO and writes the events; this
// library, preloaded into the game, answers the ioctls for the file named by
// KAARTO_VALEOHJAIN as a pad with two axes and four buttons would.
#include <dlfcn.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool valeohjain(int fd) {
    const char *polku = std::getenv("KAARTO_VALEOHJAIN");
    if (!polku || !*polku) return false;
    char linkki[64], kohde[4096];
    std::snprintf(linkki, sizeof linkki, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(linkki, kohde, sizeof kohde - 1);
    if (n <= 0) return false;
    kohde[n] = '\0';
    return std::strcmp(kohde, polku) == 0;
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long pyynto, ...) {
    va_list ap;
    va_start(ap, pyynto);
    void *arg = va_arg(ap, void *);
    va_end(ap);
    using ioctl_t = int (*)(int, unsigned long, ...);
    static ioctl_t oikea = reinterpret_cast<ioctl_t>(dlsym(RTLD_NEXT, "ioctl"));

    if (valeohjain(fd)) {
        if (pyynto == JSIOCGVERSION) {
            *static_cast<int *>(arg) = JS_VERSION;
            return 0;
        }
        if (pyynto == JSIOCGAXES) {
            *static_cast<unsigned char *>(arg) = 2;
            return 0;
        }
        if (pyynto == JSIOCGBUTTONS) {
            *static_cast<unsigned char *>(arg) = 4;
            return 0;
        }
        if (_IOC_TYPE(pyynto) == 'j' && _IOC_NR(pyynto) == _IOC_NR(JSIOCGNAME(0))) {
            std::strncpy(static_cast<char *>(arg), "Kaarto test pad", _IOC_SIZE(pyynto));
            return 0;
        }
        errno = ENOTTY;
        return -1;
    }
    return oikea(fd, pyynto, arg);
}
