// Run-time library pieces the programs rely on: the exception classes that the
// default handler shows, integer conversion with the library's rules, ASCII
// lower-casing, Sleep and Halt.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace vcl {

// Every message is cp1251 text, as everything else inside the programs.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

class EConvertError : public Exception { using Exception::Exception; };    // bad number / colour
class EInOutError : public Exception { using Exception::Exception; };      // text-file failure
class EInvalidGraphic : public Exception { using Exception::Exception; };  // unknown extension / damaged picture
class EComponentError : public Exception { using Exception::Exception; };  // duplicate component name
class EVideoError : public Exception { using Exception::Exception; };      // a video that cannot be rendered
class EAbort : public Exception { using Exception::Exception; };           // ends an action, shown by no handler

// Whether the program has been asked to end (its main window closed); kept
// by the application object.
bool ProgramEnding();

// "%s"-style formatting of the library's messages (only %s and %d are used).
std::string Format(const std::string& pattern, const std::string& arg);

std::string IntToStr(long long value);

// The library's integer conversion: optional sign, then decimal digits, or hex
// digits after "$", "0x"/"0X" or a lone "x"/"X"; anything else, or a value
// outside the 32-bit signed range, fails.
bool TryStrToInt(const std::string& text, int& value);
int StrToIntDef(const std::string& text, int def);
int StrToInt(const std::string& text);  // EConvertError "'%s' is not a valid integer value"

std::string LowerCase(const std::string& s);  // A..Z only
std::string UpperCase(const std::string& s);  // a..z only

void Sleep(std::uint64_t milliseconds);  // any length, however long

// Ends the process at once (no further event is handled). Tests may replace
// what it does; the default flushes standard streams and exits.
[[noreturn]] void Halt(int exitCode = 0);
void SetHaltHook(std::function<void(int)> hook);  // hook must not return normally (throw or exit)

}  // namespace vcl
