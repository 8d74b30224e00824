/*
 * Turns arbitrary bytes into text that can be printed, walking the input one character at a time.
 * A helper measures the UTF-8 sequence at each position; the quoting loop copies whole valid
 * characters and escapes the rest byte by byte.
 */
#include "lisat/nakyva.h"

#include <cstdio>

namespace kaarto::lisat {

namespace {

// Length of the valid UTF-8 sequence at p (1..4), or 0 when it is not one:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t utf8_pituus(std::string_view s, std::size_t p) {
    const unsigned char c = static_cast<unsigned char>(s[p]);
    std::size_t n;
    unsigned arvo;
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 only values past
    // U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, arvo = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, arvo = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, arvo = c & 0x07;
    else
        return 0;
    if (p + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; i++) {
        const unsigned char d = static_cast<unsigned char>(s[p + i]);
        if ((d & 0xC0) != 0x80) return 0;
        arvo = arvo << 6 | (d & 0x3F);
    }
    // The lead byte alone does not rule out longer overlong forms: E0 80 AF decodes to 0x2F, below
    // 0x800, and is refused.
    if ((n == 3 && arvo < 0x800) || (n == 4 && (arvo < 0x10000 || arvo > 0x10FFFF))) return 0;
    if (arvo >= 0xD800 && arvo <= 0xDFFF) return 0;
    if (arvo >= 0x80 && arvo <= 0x9F) return 0;  // C1 controls: escaped like the C0 ones
    return n;
}

}  // namespace

std::string lainaus(std::string_view s, std::size_t pisin) {
    std::string ulos;
    std::size_t merkkeja = 0, p = 0;
    while (p < s.size()) {
        // Tested only while input remains, so text of exactly pisin characters gets no dots. An
        // escape counts as one character, though it prints as two or four.
        if (merkkeja == pisin) return ulos + "...";
        const unsigned char c = static_cast<unsigned char>(s[p]);
        const std::size_t n = utf8_pituus(s, p);
        if (c == '\\') {
            ulos += "\\\\";
        } else if (n == 0 || c < 0x20 || c == 0x7F) {
            char k[5];
            std::snprintf(k, sizeof k, "\\x%02x", c);
            ulos += k;
        } else {
            ulos.append(s.substr(p, n));
            p += n;
            merkkeja++;
            continue;
        }
        p++;
        merkkeja++;
    }
    return ulos;
}

}  // namespace kaarto::lisat
