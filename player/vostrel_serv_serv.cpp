#include "player/vostrel_serv_serv.h"

#include <string_view>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "player/vostrel_error.h"
#include "screen/File_functions.h"
#include "screen/Stroki_functions.h"
#include "screen/vostrel_serv_URA.h"

namespace player {

std::string WorkDir;
bool StartOnClose = false;
std::string StartProgramName;
std::string StartProgramDir;
int PauseTenths = 0;
vcl::TRef<vcl::TControl> ClickedControl;
std::string ObjectName;
int ObjectIndex = 0;

// ---- action lines ------------------------------------------------------------

std::string SegmentText(const std::string& line, const std::string& open, const std::string& close) {
  const std::size_t at = line.find(open);
  if (at == std::string::npos || line.find(close) == std::string::npos) return {};
  const std::string rest = line.substr(at + open.size());
  // A closing mark that stands only before the opening one leaves the rest
  // of the line.
  return screen::TrimSpaces(rest.substr(0, rest.find(close)));
}

std::uint64_t PauseMilliseconds(int tenths) {
  return tenths > 0 ? static_cast<std::uint64_t>(tenths) * 100u : 0;
}

ActionLine ParseActionLine(const std::string& line, const std::string& tag) {
  ActionLine a;
  a.firstWord = SegmentText(line, tag, "#");
  a.firstAction = SegmentText(line, "#", "^");
  a.successWord = SegmentText(line, "^", "&");
  a.successAction = SegmentText(line, "&", "+");
  a.failureWord = SegmentText(line, "+", "=");
  a.failureAction = SegmentText(line, "=", "~");
  return a;
}

namespace {

const char* KindWord(WordKind kind) {
  switch (kind) {
    case WordKind::TextBlock: return "text";
    case WordKind::TextWindow: return "textwindow";
    case WordKind::Picture: return "picture";
    case WordKind::List: return "list";
    case WordKind::Button: return "button";
    case WordKind::Shape: return "shape";
    case WordKind::None:
    case WordKind::Video: break;
  }
  return "";
}

template <class T>
vcl::TControl* At(const screen::Table<T>& table, int index) {
  if (index < 0 || index >= static_cast<int>(table.size())) return nullptr;
  return table[static_cast<std::size_t>(index)].get();
}

// The action without its first `n` characters, trimmed.
std::string Argument(const std::string& action, std::size_t n) {
  return screen::TrimSpaces(action.size() > n ? action.substr(n) : std::string());
}

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// The main window still has a component of the control's name.
bool OnForm(screen::HostForm& form, const vcl::TControl* c) { return c && form.FindComponent(c->Name()) != nullptr; }

// The line labels of text block `textIndex` from place `first` of the block on.
template <class F>
void ForBlockLines(screen::HostForm& form, int textIndex, int first, F&& f) {
  const auto& map = form.TextLabelMap;
  if (textIndex < 0 || textIndex >= static_cast<int>(map.size())) return;
  const screen::TextBlockInfo info = map[static_cast<std::size_t>(textIndex)];
  for (int k = info.FirstLabel + first; k < info.FirstLabel + info.LabelCount; ++k) {
    vcl::TControl* label = At(form.Tables().TextLineLabels, k);
    if (OnForm(form, label)) f(*label);
  }
}

// "cl" and what follows the first "cl", or "$" and what follows the first
// "$"; the "$" form wins.
std::string ColourOf(const std::string& lowered) {
  std::string colour;
  if (std::size_t p = lowered.find("cl"); p != std::string::npos) colour = "cl" + lowered.substr(p + 2);
  if (std::size_t p = lowered.find('$'); p != std::string::npos) colour = "$" + lowered.substr(p + 1);
  return colour;
}

void ApplyColour(screen::HostForm& form, vcl::TControl* obj, int textIndex, WordKind kind, const std::string& colour,
                 bool font) {
  switch (kind) {
    case WordKind::TextWindow: {
      auto* edit = dynamic_cast<vcl::TEdit*>(obj);
      if (!edit) return;
      if (font) {
        // The font colour of an empty window stays until something is typed.
        if (!screen::TrimSpaces(edit->Text()).empty()) edit->Font().SetColor(vcl::StringToColor(colour));
      } else {
        edit->SetColor(vcl::StringToColor(colour));
      }
      return;
    }
    case WordKind::List:
      if (!obj) return;
      if (font)
        obj->Font().SetColor(vcl::StringToColor(colour));
      else
        obj->SetColor(vcl::StringToColor(colour));
      return;
    case WordKind::TextBlock:
      ForBlockLines(form, textIndex, 0, [&](vcl::TControl& label) {
        if (font)
          label.Font().SetColor(vcl::StringToColor(colour));
        else
          label.SetColor(vcl::StringToColor(colour));
      });
      return;
    default:
      return;  // pictures, buttons, shapes, the video window: no colour
  }
}

}  // namespace

WordKind KindOfWord(const std::string& word) {
  if (word.starts_with("textwindow")) return WordKind::TextWindow;
  if (word.starts_with("text")) return WordKind::TextBlock;
  if (word.starts_with("picture")) return WordKind::Picture;
  if (word.starts_with("list")) return WordKind::List;
  if (word.starts_with("button")) return WordKind::Button;
  if (word.starts_with("shape")) return WordKind::Shape;
  if (vcl::LowerCase(word).starts_with("video")) return WordKind::Video;
  return WordKind::None;
}

int NumberOfWord(const std::string& word, WordKind kind) {
  return vcl::StrToIntDef(screen::ReplaceAll(KindWord(kind), "", word), 0);
}

// ---- the interpreter -----------------------------------------------------------

vcl::TControl* GetActionObject(screen::HostForm& form, const std::string& line, const std::string& marker,
                               const std::string& terminator) {
  ObjectName = SegmentText(line, marker, terminator);
  if (ObjectName.empty()) return nullptr;
  const WordKind kind = KindOfWord(ObjectName);
  if (kind == WordKind::None) return nullptr;
  if (kind == WordKind::Video) return &form.VideoWindow1();

  const int n = NumberOfWord(ObjectName, kind);
  ObjectIndex = n - 1;
  const screen::ObjectTables& t = form.Tables();
  switch (kind) {
    case WordKind::TextWindow: return At(t.TextWindows, n - 1);
    case WordKind::Picture: return At(t.Pictures, n - 1);
    case WordKind::List: return At(t.Lists, n - 1);
    case WordKind::Button: return At(t.Buttons, n - 1);
    case WordKind::Shape: return At(t.Shapes, n - 1);
    case WordKind::TextBlock: {
      const auto& map = form.TextLabelMap;
      if (n - 1 < 0 || n - 1 >= static_cast<int>(map.size())) return nullptr;
      const screen::TextBlockInfo info = map[static_cast<std::size_t>(n - 1)];
      if (info.LabelCount == 0) return nullptr;
      return At(t.TextLineLabels, info.FirstLabel);
    }
    default: return nullptr;
  }
}

bool RunAction(screen::HostForm& form, vcl::TRef<vcl::TControl> obj, int textIndex, const std::string& word,
               const std::string& action) {
  bool good = true;
  // An object that was never built, or that the Ura screen has freed: the
  // action is skipped and counts as done.
  if ((!word.empty() && !obj) || (obj && !OnForm(form, obj.get()))) return true;

  const WordKind kind = KindOfWord(word);
  vcl::TControl* video = &form.VideoWindow1();
  const std::string l = vcl::LowerCase(action);

  if (l == "visible") {
    if (obj.get() == video) {
      form.PlayVideo();
    } else if (OnForm(form, obj.get())) {
      obj->Show();
    }
    if (kind == WordKind::TextBlock) ForBlockLines(form, textIndex, 1, [](vcl::TControl& c) { c.Show(); });
  }
  if (l == "invisible") {
    if (obj.get() == video) {
      form.FilterGraph1().Stop();
      form.FilterGraph1().SetActive(false);
      if (video->Visible()) video->Hide();
    } else if (OnForm(form, obj.get())) {
      obj->Hide();
    }
    if (kind == WordKind::TextBlock) ForBlockLines(form, textIndex, 1, [](vcl::TControl& c) { c.Hide(); });
  }
  if (l == "bringtofront") {
    if (OnForm(form, obj.get())) obj->BringToFront();
    if (kind == WordKind::TextBlock)
      ForBlockLines(form, textIndex, 1, [](vcl::TControl& c) { c.BringToFront(); });
  }
  if (Contains(l, "textcolor")) ApplyColour(form, obj.get(), textIndex, kind, ColourOf(l), true);
  if (Contains(l, "backcolor")) ApplyColour(form, obj.get(), textIndex, kind, ColourOf(l), false);
  if (Contains(l, "pause")) {
    PauseTenths = vcl::StrToIntDef(Argument(action, 5), 0);
    // A click made meanwhile runs here, inside this one; a nested pause sets
    // the count that this sleep then uses.
    vcl::Application->ProcessMessages();
    // Tenths to milliseconds in 64 bits: a large count sleeps as long as it
    // says instead of wrapping round.
    // Nothing else runs meanwhile, but the window's close box still ends
    // the program.
    if (PauseTenths > 0) vcl::Application->SleepUnlessClosed(PauseMilliseconds(PauseTenths));
    vcl::Application->ProcessMessages();
  }
  if (Contains(l, "playsound")) {
    const std::string s = Argument(action, 9);
    if (!s.empty() && vcl::FileExists(form.TaskFolder + s)) form.PlayAudio(form.TaskFolder + s);
  }
  if (Contains(l, "playvideo ")) {
    const std::string s = Argument(action, 9);
    if (!s.empty()) {
      form.VideoFileName = form.TaskFolder + s;
      if (!vcl::FileExists(form.VideoFileName))
        ShowFileError(form.VideoFileName, false);
      else
        form.PlayVideo();
    }
  }
  if (Contains(l, "startprogram ")) {
    std::string p = Argument(action, 12);
    if (p.compare(0, 3, "..\\") == 0) p = WorkDir + p.substr(3);
    if (!vcl::FileExists(p)) {
      ShowFileError(p, false);
    } else {
      // Both separators end a folder here: programs are named the Windows way
      // or by a path of this system.
      const std::size_t cut = p.find_last_of("\\/");
      StartProgramName = cut == std::string::npos ? p : p.substr(cut + 1);
      StartProgramDir = cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
      StartOnClose = true;
      form.Close();  // opens the program now; the player ends after the click
    }
  }
  if (l == "checktext") {
    // Only a text window has a typed answer. Any other object, or none, can
    // hold no right answer, so the check fails rather than reading something
    // that is not there.
    auto* edit = dynamic_cast<vcl::TEdit*>(obj.get());
    if (!edit || !EditCheck(form.TaskFolder, *edit, word)) good = false;
  }
  if (l == "victory") {
    form.Victory = true;
    screen::ShowUraScreen(form, ClickedControl.get());
    return true;
  }
  if (l == "lost") {
    form.Victory = false;
    screen::ShowUraScreen(form, ClickedControl.get());
    return true;
  }
  return good;
}

// ---- the answer check -------------------------------------------------------------

bool EditCheck(const std::string& taskFolder, const vcl::TEdit& edit, const std::string& word) {
  const std::string typed = screen::TrimSpaces(screen::NormalizeAnswer(edit.Text() + "#"));
  std::string key = word + "*rightanswer*" + typed;
  key = screen::ReplaceAll("* ", "*", key);
  key = screen::ReplaceAll(" #", "#", key);
  return screen::CountLinesNormalized(taskFolder + "alltextwindows.txt", key) > 0;
}

}  // namespace player
