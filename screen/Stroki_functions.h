// String routines on which every reader of description files rests. Texts are
// cp1251 bytes; positions count from 1; a blank is 0x20 only.
#pragma once
#include <string>
#include <string_view>

namespace screen {

std::string TrimRightSpaces(const std::string& s);
std::string TrimLeftSpaces(const std::string& s);
std::string TrimSpaces(const std::string& s);
std::string TextBefore(const std::string& s, const std::string& marker);
std::string TextAfter(const std::string& s, const std::string& marker);
// Note the argument order: the search text first, the text to work on last.
std::string ReplaceAll(const std::string& search, const std::string& replacement, const std::string& s);
std::string LowerCyrillic(const std::string& s);

// The player's answer normalising (punctuation to blanks, dashes between
// blanks and runs of blanks collapsed, trimmed).
std::string NormalizeAnswer(const std::string& s);
// out := NormalizeAnswer(s), with s lower-cased first (Latin and Russian
// letters) when `lowerCase`; `out` is reused, so no text is made per call.
void NormalizeAnswerInto(std::string_view s, bool lowerCase, std::string& out);

}  // namespace screen
