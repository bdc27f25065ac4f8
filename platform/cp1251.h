// Windows Cyrillic (cp1251) <-> UTF-8. Texts stay cp1251 bytes inside the
// programs; they are converted only where they meet Qt and the file system.
#pragma once
#include <string>

namespace vcl {

std::string Cp1251ToUtf8(const std::string& cp1251);
// A character that cp1251 cannot hold becomes "?".
std::string Utf8ToCp1251(const std::string& utf8);

// ASCII then Cyrillic lower-casing over a 256-entry table, for the searches
// that ignore case (A..Z and the 33 Russian capitals, Ё included).
unsigned char LowerCp1251Char(unsigned char c);

}  // namespace vcl
