/*
 * Converts single bytes and whole strings between cp1251 and Unicode through one table, kHigh,
 * which covers the upper 128 bytes; the lower 128 are ASCII and pass through unchanged. On the way
 * out a byte indexes the table and its code point is spelled as UTF-8. On the way back a sequence
 * is decoded and checked, then its code point is searched for in the same table.
 */
#include "platform/cp1251.h"

#include <array>
#include <cstdint>

namespace vcl {

namespace {

// Unicode code points of the bytes 0x80..0xFF. 0x98 has no character in the
// code page; it maps to U+0098 and back, as Windows does, so every byte
// (a file name on disk, say) survives the round trip.
constexpr std::array<std::uint16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Code point -> cp1251 byte, 0 when the code page has no such character.
unsigned char FromCodePoint(std::uint32_t cp) {
  // Code point 0 gives 0 as well, but Utf8ToCp1251 copies ASCII bytes itself, so a 0 it gets from
  // here means "no such character".
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  // These 64 letters fill the bytes 0xC0..0xFF in order, which spares the search: U+0436 gives
  // 0x26 + 0xC0 = 0xE6.
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<unsigned char>(cp - 0x0410 + 0xC0);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

// Three bytes are enough because the code points come from the 16-bit kHigh: U+0416 becomes 0xD0
// 0x96, U+20AC becomes 0xE2 0x82 0xAC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}


}  // namespace

char16_t Cp1251ToUnicode(unsigned char byte) { return byte < 0x80 ? byte : kHigh[byte - 0x80]; }

std::string Cp1251ToUtf8(const std::string& cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (char ch : cp1251) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80)
      out += ch;
    else
      AppendUtf8(out, kHigh[b - 0x80]);
  }
  return out;
}

std::string Utf8ToCp1251(const std::string& utf8) {
  std::string out;
  // Each step below consumes at least one byte and appends exactly one, so the result never
  // outgrows this.
  out.reserve(utf8.size());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // Decode one sequence; a malformed one counts as one unknown character.
    std::size_t len = 0;
    std::uint32_t cp = 0;
    // 0xC0 and 0xC1 could only spell ASCII the long way, and 0x80..0xBF never start a sequence;
    // such bytes leave len at 0.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07;
    }
    // Checked before the loop, so a sequence cut off by the end of the text is never read past it.
    bool ok = len != 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      unsigned char c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past U+10FFFF: 0xE0 0x80 0xAF would otherwise
    // decode to 0x2F, a slash.
    if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
               (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (!ok) {
      out += '?';
      // Only the lead byte is skipped, so a valid character right after a broken lead is still
      // read.
      ++i;
      continue;
    }
    unsigned char mapped = FromCodePoint(cp);
    out += mapped ? static_cast<char>(mapped) : '?';
    i += len;
  }
  return out;
}

}  // namespace vcl
