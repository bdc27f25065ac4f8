// Windows Cyrillic (cp1251) <-> UTF-8. Texts stay cp1251 bytes inside the
// programs; they are converted only where they meet Qt and the file system.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace vcl {

std::string Cp1251ToUtf8(const std::string& cp1251);
// The Unicode character (all in the Basic Multilingual Plane) of one byte.
char16_t Cp1251ToUnicode(unsigned char byte);
// A character that cp1251 cannot hold becomes "?".
std::string Utf8ToCp1251(const std::string& utf8);

// ASCII then Cyrillic lower-casing over a 256-entry table, for the searches
// that ignore case (A..Z and the 33 Russian capitals, Ё included).
namespace detail {
constexpr std::array<unsigned char, 256> MakeLowerCp1251Table() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
  for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 'A' + 'a');
  for (int c = 0xC0; c <= 0xDF; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c + 0x20);
  t[0xA8] = 0xB8;  // Ё -> ё
  return t;
}
inline constexpr std::array<unsigned char, 256> kLowerCp1251 = MakeLowerCp1251Table();
}  // namespace detail

// Inline: the searches that ignore case lower bytes of whole files per lookup.
inline unsigned char LowerCp1251Char(unsigned char c) { return detail::kLowerCp1251[c]; }

// A whole text lowered the same way, into `out` (whose storage is reused).
inline void LowerCp1251Into(std::string_view s, std::string& out) {
  out.resize(s.size());
  for (std::size_t i = 0; i < s.size(); ++i)
    out[i] = static_cast<char>(LowerCp1251Char(static_cast<unsigned char>(s[i])));
}
inline std::string LowerCp1251(std::string_view s) {
  std::string out;
  LowerCp1251Into(s, out);
  return out;
}

}  // namespace vcl
