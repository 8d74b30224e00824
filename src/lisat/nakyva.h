// Text from outside (a file, the command line, a network peer) made safe to
// print: every message that quotes such text goes through here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kaarto::lisat {

// What a message may quote of untrusted text: valid UTF-8 printable characters
// as they are; control bytes (also DEL and the C1 controls) and bytes that are
// not valid UTF-8 as \xHH; a backslash as \\. At most `pisin` characters are
// kept, then "..." ends it. Never writes a raw control byte.
std::string lainaus(std::string_view teksti, std::size_t pisin = 60);
// Paths are quoted longer: a path cut short names no file.
constexpr std::size_t POLKU = 200;

}  // namespace kaarto::lisat
