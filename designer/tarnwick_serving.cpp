#include "designer/tarnwick_serving.h"

#include "designer/tarnwick_editedscreen.h"
#include "platform/sysutils.h"
#include "screen/File_functions.h"
#include "screen/Stroki_functions.h"

namespace designer {

namespace {

// Texts of the error window, in cp1251.
// "пустой текст"
const char kEmptyText[] = "\xef\xf3\xf1\xf2\xee\xe9 \xf2\xe5\xea\xf1\xf2";
// "Не существующий объект  "
const char kNoSuchObject[] = "\xcd\xe5 \xf1\xf3\xf9\xe5\xf1\xf2\xe2\xf3\xfe\xf9\xe8\xe9 \xee\xe1\xfa\xe5\xea\xf2  ";
// "  в действиях кнопки "
const char kInActionsOfButton[] = "  \xe2 \xe4\xe5\xe9\xf1\xf2\xe2\xe8\xff\xf5 \xea\xed\xee\xef\xea\xe8 ";
// ".  Следует удалить строку:  "
const char kRemoveTheLine[] = ".  \xd1\xeb\xe5\xe4\xf3\xe5\xf2 \xf3\xe4\xe0\xeb\xe8\xf2\xfc \xf1\xf2\xf0\xee\xea\xf3:  ";

// VCL component names are identifiers, so this text with its spaces matches no component and the
// word ends up reported. The same holds for kEmptyText.
const char kNoSuchComponent[] = "no such object";

// The number of a word such as "button12": the word with every kind word
// taken out, read as an integer (0 when it is not one).
int NumberOf(const std::string& word, const std::string& kind) {
  return vcl::StrToIntDef(screen::ReplaceAll(kind, "", word), 0);
}

}  // namespace

std::string ObjectToComponentName(const std::string& objectName, const std::string& screenCaption,
                                  const std::vector<screen::TextBlockInfo>& textLabelMap) {
  const std::string& w = objectName;
  if (w.empty()) return {};
  if (w.starts_with("textwindow")) return w;
  if (w.starts_with("text")) {
    const int k = NumberOf(w, "text");
    if (k < 1 || k > static_cast<int>(textLabelMap.size())) return kNoSuchComponent;
    const screen::TextBlockInfo& block = textLabelMap[static_cast<std::size_t>(k - 1)];
    if (block.LabelCount == 0) return kEmptyText;
    return "text" + vcl::IntToStr(block.FirstLabel + 1);
  }
  if (w.starts_with("picture") || w.starts_with("list")) return w;
  if (w.starts_with("button")) {
    const std::string number = vcl::IntToStr(NumberOf(w, "button"));
    return (screenCaption == kEditingMain ? "Nazhimalka" : "URANazhimalka") + number;
  }
  if (w.starts_with("shape")) return w;
  if (vcl::LowerCase(w).starts_with("video")) return "VideoWindow1";
  return kNoSuchComponent;
}

void CheckButtonActionObjects(const std::string& taskFolder, const std::string& screenCaption,
                              const std::vector<screen::TextBlockInfo>& textLabelMap,
                              const vcl::TComponent& designScreen, const ReportFn& showFileError) {
  using screen::TextAfter;
  using screen::TextBefore;
  const std::string file = taskFolder + MapFileToScreen("allbuttons.txt", screenCaption);
  // The asterisk after the number keeps button 1 from matching the lines of button 12.
  for (int n = 1; n <= 30; ++n) {
    // Also matches the all-good and all-bad lines, whose tags go on "*click".
    const std::string key = "*button" + vcl::IntToStr(n) + "*click";
    const int count = screen::CountLinesNoCase(file, key);
    for (int i = 1; i <= count; ++i) {
      const std::string line = screen::FindNthLineNoCase(file, key, i);
      const std::string rest = TextAfter(line, key);
      const auto has = [](const std::string& s, const char* mark) { return s.find(mark) != std::string::npos; };

      // The first word stands between "*" and "#", the second between "^" and "&", the third
      // between "+" and "=". After the key of button 3, "*picture2#^text1&+text2=" yields
      // "picture2", "text1" and "text2". A missing mark leaves its word empty.
      std::string a = has(rest, "*") ? TextAfter(rest, "*") : std::string();
      a = has(a, "#") ? TextBefore(a, "#") : std::string();
      std::string b = has(line, "^") ? TextAfter(rest, "^") : std::string();
      b = has(line, "&") ? TextBefore(b, "&") : std::string();
      std::string c = has(line, "+") ? TextAfter(rest, "+") : std::string();
      c = has(line, "=") ? TextBefore(c, "=") : std::string();
      const std::string words[3] = {screen::TrimSpaces(a), screen::TrimSpaces(b), screen::TrimSpaces(c)};
      if (words[0].empty() && words[1].empty() && words[2].empty()) continue;

      bool found[3] = {false, false, false};
      std::string names[3];
      for (int j = 0; j < 3; ++j) names[j] = ObjectToComponentName(words[j], screenCaption, textLabelMap);
      // One pass over the components settles all three words.
      for (int k = 0; k < designScreen.ComponentCount(); ++k) {
        const std::string& name = designScreen.Components(k)->Name();
        for (int j = 0; j < 3; ++j)
          if (name == names[j]) found[j] = true;
      }
      // Empty words are skipped here, whatever the search found for their empty names.
      for (int j = 0; j < 3; ++j)
        if (!words[j].empty() && !found[j])
          showFileError(kNoSuchObject + words[j] + kInActionsOfButton + vcl::IntToStr(n) + kRemoveTheLine + line);
    }
  }
}

}  // namespace designer
