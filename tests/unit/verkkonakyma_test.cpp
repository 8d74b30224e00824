// The network screens' text field: what a key does to the text.
#include <gtest/gtest.h>

#include <allegro.h>

#include "shell/verkkonakyma.h"

namespace kaarto {
namespace {

TEST(Verkkokentta, KeysChangeTheTextAsTyped) {
    // merkki is a character code and nappi the key's code, while pisin limits the text in bytes.
    // The letter 0xe4 takes two bytes in UTF-8, so "abc" with a limit of 4 has room for one byte
    // and must stay as it is, not gain half a letter.
    const struct {
        const char *mika, *ennen;
        int merkki, nappi;
        std::size_t pisin;
        const char *jalkeen;
    } tapaukset[] = {
        {"a letter joins the end", "127.0.0", '.', KEY_STOP, 20, "127.0.0."},
        {"a Finnish letter is two bytes", "P", 0xe4, KEY_A, 20, "P\xc3\xa4"},
        {"backspace takes a whole letter", "P\xc3\xa4", 8, KEY_BACKSPACE, 20, "P"},
        {"backspace on nothing", "", 8, KEY_BACKSPACE, 20, ""},
        {"nothing past the limit", "abcd", 'e', KEY_E, 4, "abcd"},
        {"no half letter at the limit", "abc", 0xe4, KEY_A, 4, "abc"},
        {"no control byte", "ab", 0x1b, KEY_ESC, 20, "ab"},
        {"no tab", "ab", '\t', KEY_TAB, 20, "ab"},
        {"no DEL", "ab", 0x7f, KEY_DEL, 20, "ab"},
        {"no C1 control", "ab", 0x9b, 0, 20, "ab"},
        {"no surrogate half", "ab", 0xd800, 0, 20, "ab"},
    };
    for (const auto &c : tapaukset) {
        // muokkaa edits the string in place, so each row works on its own copy of the starting
        // text.
        std::string t = c.ennen;
        muokkaa(t, c.merkki, c.nappi, c.pisin);
        EXPECT_EQ(t, c.jalkeen) << c.mika;
    }
}

}  // namespace
}  // namespace kaarto
