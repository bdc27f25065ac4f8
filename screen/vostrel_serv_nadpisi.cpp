#include "screen/build_errors.h"
#include "screen/vostrel_serv_nadpisi.h"

#include <string>

#include "platform/files.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/stdctrls.h"

namespace screen {

namespace {

std::string Num(int n) { return std::to_string(n); }

std::string Value(const ScreenBuild& b, const std::string& key, ValueTrim trim = ValueTrim::Trimmed) {
  return ReadValue(b.file, key, b.valueCase, trim);
}

// Font, colours and flags that every line of a block (every item of a list)
// shares, read once per object.
struct Looks {
  int size = 0;
  std::string fontName, fontColor, backColor;
  bool bold = false, hidden = false;
};

Looks ReadLooks(const ScreenBuild& b, const std::string& prefix) {
  Looks looks;
  looks.size = b.reader.ReadInDivision(b.file, prefix + "*fontsize*", vcl::Screen->Height());
  if (looks.size == 0) looks.size = DefaultFontSize();
  looks.fontName = Value(b, prefix + "font*");
  if (looks.fontName.empty()) looks.fontName = "Arial";
  looks.fontColor = Value(b, prefix + "fontcolor*");
  looks.backColor = Value(b, prefix + "color*");
  looks.bold = FlagSet(b.file, prefix + "bold*yes# ");
  looks.hidden = FlagSet(b.file, prefix + "visible*no# ");
  return looks;
}

// Colour, then font name, size, style and colour, in the order the class
// library applies them (a colour that does not convert stops right there).
void ApplyLooks(vcl::TControl& control, const Looks& looks) {
  if (!looks.backColor.empty()) control.SetColor(vcl::StringToColor(looks.backColor));
  control.Font().SetName(looks.fontName);
  control.Font().SetSize(looks.size);
  if (looks.bold) control.Font().SetStyle(vcl::fsBold);
  if (!looks.fontColor.empty()) control.Font().SetColor(vcl::StringToColor(looks.fontColor));
}

void SetHint(vcl::TControl& control, const std::string& hint) {
  if (hint.empty()) return;
  control.SetHint(hint);
  control.SetShowHint(true);
}

void BuildList(const ScreenBuild& b, int n) {
  BuilderHost& host = b.host;
  vcl::TForm& form = host.Form1();
  const int cw = form.ClientWidth(), ch = form.ClientHeight();
  const std::string prefix = "*list" + Num(n);
  MeasureReader& r = b.reader;

  int w = r.ReadSize(b.file, prefix, "*width", cw);
  if (w == 0) w = NineTenths(cw);
  int h = r.ReadSize(b.file, prefix, "*height", ch);
  // Half the client width, not height, also on a screen wider than high.
  if (h == 0) h = RoundHalfEven(static_cast<long double>(cw) / 2);
  bool centreTop = false, centreLeft = false;
  int top = r.ReadPlaceCentredLater(b.file, prefix, "*top", ch, centreTop);
  int left = r.ReadPlaceCentredLater(b.file, prefix, "*left", cw, centreLeft);
  const Looks looks = ReadLooks(b, prefix);

  Table<vcl::TListBox>& table = host.Tables().Lists;
  vcl::TLabel& servant = host.LabelServant();
  vcl::TListBox* list = nullptr;
  for (int m = 1; m <= 25; ++m) {
    const std::string item = Value(b, prefix + "*string" + Num(m) + "*", ValueTrim::Untrimmed);
    if (item.empty()) continue;
    if (!list) {
      table.resize(static_cast<size_t>(n));
      list = new vcl::TListBox(&form);
      table[static_cast<size_t>(n - 1)] = list;
      list->SetParent(&form);
      if (!host.IsDesigner()) list->SetName(host.ComponentName(ObjectKind::List, n));
      list->SetWidth(w);
      list->SetHeight(h);
      list->SetBorderStyle(vcl::TBorderStyle::bsNone);
      list->SetTop(top);
      list->SetLeft(left);
      if (centreLeft) list->SetLeft((cw - list->Width()) / 2);
      if (centreTop) list->SetTop((ch - list->Height()) / 2);
      ApplyLooks(*list, looks);
      list->Items().Add(item);
      if (looks.hidden) list->SetVisible(false);
      if (host.IsDesigner()) list->SetName(host.ComponentName(ObjectKind::List, n));
      host.AttachHandlers(ObjectKind::List, *list, false, false);
      SetHint(*list, host.HintFor(ObjectKind::List, list->Name(), "", n));
      servant.Font().Assign(list->Font());
    } else {
      list->Items().Add(item);
    }
    // The horizontal scroll extent ends as wide as the widest item.
    servant.SetCaption(item);
    if (list->ScrollWidth() < servant.Width()) list->SetScrollWidth(servant.Width());
  }
}

void BuildBlock(const ScreenBuild& b, int n, int& labelIndex) {
  BuilderHost& host = b.host;
  vcl::TForm& form = host.Form1();
  const int cw = form.ClientWidth(), ch = form.ClientHeight();
  const std::string prefix = "*text" + Num(n);
  MeasureReader& r = b.reader;

  host.TextLabelMap.resize(static_cast<size_t>(n));
  TextBlockInfo& info = host.TextLabelMap[static_cast<size_t>(n - 1)];
  info = {};

  int w = r.ReadSize(b.file, prefix, "*width", cw);
  if (w == 0) w = NineTenths(cw);
  // A top of "#center#" is not centred: the block's top is its first line's,
  // and stored tasks were laid out with such a top reading as 0.
  int top = r.ReadInDivision(b.file, prefix + "*topindivision*", ch);
  if (top == 0) top = r.ReadInPixels(b.file, prefix + "*topinpixels*");
  bool centred = false;
  int left = r.ReadPlaceCentredLater(b.file, prefix, "*left", cw, centred);
  // On the main screen the lines keep three pixels off the right edge; the
  // Ura screen keeps the width as read.
  if (!b.ura && w + left >= cw) w = cw - left - 3;
  const Looks looks = ReadLooks(b, prefix);
  const bool transparent = FlagSet(b.file, prefix + "transparent*yes# ");

  const ObjectKind kind = b.Kind(ObjectKind::TextLine);
  Table<vcl::TLabel>& table = host.Tables().TextLineLabels;
  vcl::TLabel* previous = nullptr;
  for (int m = 1; m <= 25; ++m) {
    const std::string line = Value(b, prefix + "*string" + Num(m) + "*", ValueTrim::Untrimmed);
    if (line.empty()) continue;  // no label, and no gap either
    const bool first = previous == nullptr;
    table.resize(static_cast<size_t>(labelIndex + 1));
    if (first) info.FirstLabel = labelIndex;
    ++info.LabelCount;

    vcl::TLabel* label = new vcl::TLabel(&form);
    table[static_cast<size_t>(labelIndex)] = label;
    // Not sized by its empty caption when it takes the form's font.
    label->SetAutoSize(false);
    label->SetParent(&form);
    if (transparent) label->SetTransparent(true);
    label->SetWidth(w);
    label->SetWordWrap(true);
    label->SetName(host.ComponentName(kind, labelIndex));
    label->SetTop(first ? top : previous->Top() + previous->Height() + 1);
    label->SetLeft(left);
    ApplyLooks(*label, looks);
    label->SetCaption(line);
    // Wrapped within w: narrower for a shorter text, as high as its lines.
    label->SetAutoSize(true);
    if (looks.hidden) label->SetVisible(false);
    if (centred) label->SetLeft((cw - label->Width()) / 2);  // each line by its own width

    host.AttachHandlers(kind, *label, first, false);
    SetHint(*label, host.HintFor(kind, label->Name(), "", n));
    previous = label;
    ++labelIndex;
  }
}

}  // namespace

MeasureReader& NadpisiMeasures(BuilderHost& host) { return host.Measures(MeasureUnit::Nadpisi); }

int DefaultFontSize() { return RoundHalfEven(static_cast<long double>(vcl::Screen->Height()) / 40); }

int NineTenths(int clientWidth) { return RoundHalfEven(static_cast<long double>(clientWidth) / 10 * 9); }

void BuildTextsAndLists(BuilderHost& host) {
  BuildLists(host);
  BuildTexts(host);
}

void BuildLists(BuilderHost& host) {
  const ScreenBuild b = MainScreenBuild(host, NadpisiMeasures(host), "allbacktexts.txt");
  host.Tables().Lists.clear();
  for (int n = 1; n <= 10; ++n)
    if (Present(b.file, "*list" + Num(n) + "*string1*"))
      BuildOrSkip([&] { BuildList(b, n); },
                  [&] {
                    auto& table = host.Tables().Lists;
                    if (table.size() >= static_cast<size_t>(n)) delete table[static_cast<size_t>(n - 1)].get();
                  });
}

void BuildTexts(BuilderHost& host) { BuildTexts(MainScreenBuild(host, NadpisiMeasures(host), "allbacktexts.txt")); }

void BuildTexts(const ScreenBuild& b) {
  BuilderHost& host = b.host;
  host.Tables().TextLineLabels.clear();
  host.TextLabelMap.clear();
  const int blocks = b.ura ? 25 : 50;
  int labelIndex = 0;
  for (int n = 1; n <= blocks; ++n)
    if (Present(b.file, "*text" + Num(n) + "*string1*")) {
      // A block whose colour does not convert is left out whole.
      const int firstLabel = labelIndex;
      BuildOrSkip([&] { BuildBlock(b, n, labelIndex); },
                  [&] {
                    auto& table = host.Tables().TextLineLabels;
                    for (int i = firstLabel; i < static_cast<int>(table.size()); ++i)
                      delete table[static_cast<size_t>(i)].get();
                    table.resize(static_cast<size_t>(firstLabel));
                    labelIndex = firstLabel;
                    host.TextLabelMap[static_cast<size_t>(n - 1)] = {};
                  });
    }
}

}  // namespace screen
