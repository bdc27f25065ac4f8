#include "platform/sysutils.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <utility>

namespace vcl {

std::string Format(const std::string& pattern, const std::string& arg) {
  // The messages carry one argument; "%%" stands for a percent sign.
  std::string out;
  out.reserve(pattern.size() + arg.size());
  bool used = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size()) {
      char k = pattern[i + 1];
      if (k == '%') {
        out += '%';
        ++i;
        continue;
      }
      if ((k == 's' || k == 'd') && !used) {
        out += arg;
        used = true;
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::string IntToStr(long long value) { return std::to_string(value); }

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Decimal numbers must fit the signed 32-bit range. Hexadecimal numbers are
// read as a 32-bit pattern: anything up to $FFFFFFFF is accepted and taken as
// the signed value of those bits ("$FFFFFFFF" is -1, "$8000000F" is the
// system colour clBtnFace), as the library's conversion has always done and as
// colour values written in hexadecimal need. A sign in front of a hexadecimal
// number negates that 32-bit value ("-$10" is -16). No blanks are skipped.
bool TryStrToInt(const std::string& text, int& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < n && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i < n && (text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= n) return false;  // no digits at all
  if (hex) {
    std::uint32_t bits = 0;
    for (; i < n; ++i) {
      int d = HexDigit(text[i]);
      if (d < 0) return false;
      if (bits > 0x0FFFFFFFu) return false;  // a ninth significant digit
      bits = (bits << 4) | static_cast<std::uint32_t>(d);
    }
    if (negative) bits = 0u - bits;
    value = static_cast<std::int32_t>(bits);
    return true;
  }
  std::int64_t acc = 0;
  for (; i < n; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    acc = acc * 10 + (c - '0');
    if (acc > 2147483648LL) return false;
  }
  if (negative) acc = -acc;
  if (acc > 2147483647LL) return false;
  value = static_cast<int>(acc);
  return true;
}

int StrToIntDef(const std::string& text, int def) {
  int v = 0;
  return TryStrToInt(text, v) ? v : def;
}

int StrToInt(const std::string& text) {
  int v = 0;
  if (!TryStrToInt(text, v)) throw EConvertError(Format("'%s' is not a valid integer value", text));
  return v;
}

std::string LowerCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string UpperCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

void Sleep(std::uint64_t milliseconds) {
  // In steps that no clock type overflows: a day at most per step.
  constexpr std::uint64_t kDay = 24ull * 60 * 60 * 1000;
  while (milliseconds > 0) {
    const std::uint64_t step = milliseconds < kDay ? milliseconds : kDay;
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<std::int64_t>(step)));
    milliseconds -= step;
  }
}

namespace {
std::function<void(int)>& HaltHook() {
  static std::function<void(int)> hook;
  return hook;
}
}  // namespace

void SetHaltHook(std::function<void(int)> hook) { HaltHook() = std::move(hook); }

void Halt(int exitCode) {
  if (HaltHook()) HaltHook()(exitCode);
  // Ends at once: no destructor of a window or of a static object runs, so no
  // further event can be handled on the way out.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

}  // namespace vcl
