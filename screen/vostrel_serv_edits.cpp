/*
 * Builds the one-line edit fields of the main screen from "alltextwindows.txt". BuildTextWindows
 * looks for windows 1 to 100 and runs BuildTextWindow for those present, each inside BuildOrSkip,
 * so that one that fails can be left out while the rest go on. BuildTextWindow reads all values of
 * a window before it creates the control, then sets font, text and size, and centres it only after
 * that. The host's shared label servant measures the height, so its font has to be set anew for
 * each window.
 */
#include "screen/build_errors.h"
#include "screen/vostrel_serv_edits.h"

#include <string>

#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/stdctrls.h"
#include "screen/vostrel_serv_backpic.h"
#include "screen/vostrel_serv_nadpisi.h"

namespace screen {

namespace {

void BuildTextWindow(const ScreenBuild& b, int n) {
  BuilderHost& host = b.host;
  vcl::TForm& form = host.Form1();
  const int cw = form.ClientWidth(), ch = form.ClientHeight();
  const std::string prefix = "*textwindow" + std::to_string(n);
  MeasureReader& r = b.reader;
  // The prefix has no closing star, so the key decides how the two join: window 3 gives
  // "*textwindow3font*" for "font*" but "*textwindow3*text*" for "*text*".
  auto value = [&](const std::string& key, ValueTrim trim = ValueTrim::Trimmed) {
    return ReadValue(b.file, prefix + key, b.valueCase, trim);
  };

  int w = r.ReadSize(b.file, prefix, "*width", cw);
  if (w == 0) w = NineTenths(cw);
  bool centreTop = false, centreLeft = false;
  // A centred place only raises its flag here, since the final size is not known yet. With a
  // client width of 1000 and the default width of 900, left later becomes 50.
  int top = r.ReadPlaceCentredLater(b.file, prefix, "*top", ch, centreTop);
  int left = r.ReadPlaceCentredLater(b.file, prefix, "*left", cw, centreLeft);
  // A size of 0 counts as not given and falls back to a fortieth of the screen height, 27 on a
  // screen 1080 high.
  int size = r.ReadInDivision(b.file, prefix + "*fontsize*", vcl::Screen->Height());
  if (size == 0) size = DefaultFontSize();
  std::string fontName = value("font*");
  if (fontName.empty()) fontName = "Arial";
  const std::string fontColor = value("fontcolor*");
  const std::string backColor = value("color*");
  const bool noBorder = FlagSet(b.file, prefix + "noborder*yes# ");
  const bool bold = FlagSet(b.file, prefix + "bold*yes# ");
  const bool hidden = FlagSet(b.file, prefix + "visible*no# ");
  const std::string text = value("*text*", ValueTrim::Untrimmed);

  Table<vcl::TEdit>& table = host.Tables().TextWindows;
  // Window n sits at place n - 1, whatever numbers are skipped: with windows 1 and 4 alone the
  // table has four places, and places 1 and 2 hold no window.
  table.resize(static_cast<size_t>(n));
  // A screen holds up to a hundred: each is drawn until it is used.
  vcl::TEdit* edit = new vcl::TEdit(&form, vcl::TEdit::DrawnUntilUsed{});
  table[static_cast<size_t>(n - 1)] = edit;
  edit->SetParent(&form);
  if (!host.IsDesigner()) edit->SetName(host.ComponentName(ObjectKind::TextWindow, n));
  edit->SetAutoSize(false);
  if (noBorder) edit->SetBorderStyle(vcl::TBorderStyle::bsNone);
  edit->SetTop(top);
  edit->SetLeft(left);
  if (!backColor.empty()) edit->SetColor(vcl::StringToColor(backColor));
  edit->Font().SetName(fontName);
  edit->Font().SetSize(size);
  if (bold) edit->Font().SetStyle(vcl::fsBold);

  // One line of text in the window's font, nothing added for the border.
  vcl::TLabel& servant = host.LabelServant();
  // Must follow the name, size and bold settings above, or the height taken from the servant below
  // belongs to another font.
  servant.Font().Assign(edit->Font());
  servant.SetCaption(" Hello");

  if (!fontColor.empty()) edit->Font().SetColor(vcl::StringToColor(fontColor));
  edit->SetText(text);
  edit->SetWidth(w);
  edit->SetHeight(servant.Height());
  // Centred by the final width and the measured height.
  if (centreLeft) edit->SetLeft((cw - edit->Width()) / 2);
  if (centreTop) edit->SetTop((ch - edit->Height()) / 2);
  if (hidden) edit->SetVisible(false);
  // HintFor below takes the control's name, so in the designer too it has to be set by this point.
  if (host.IsDesigner()) edit->SetName(host.ComponentName(ObjectKind::TextWindow, n));
  host.AttachHandlers(ObjectKind::TextWindow, *edit, false, false);
  const std::string hint = host.HintFor(ObjectKind::TextWindow, edit->Name(), "", n);
  if (!hint.empty()) {
    edit->SetHint(hint);
    edit->SetShowHint(true);
  }
}

}  // namespace

MeasureReader& EditsMeasures(BuilderHost& host) { return host.Measures(MeasureUnit::Edits); }

void BuildTextWindows(BuilderHost& host) {
  const ScreenBuild b = MainScreenBuild(host, EditsMeasures(host), "alltextwindows.txt");
  host.Tables().TextWindows.clear();
  for (int n = 1; n <= 100; ++n)
    if (Present(b.file, "*textwindow" + std::to_string(n) + "*"))
      BuildOrSkip([&] { BuildTextWindow(b, n); },
                  [&] {
                    auto& table = host.Tables().TextWindows;
                    // A window that fails before its table place exists leaves the table shorter
                    // than n, and then there is nothing to delete.
                    if (table.size() >= static_cast<size_t>(n)) delete table[static_cast<size_t>(n - 1)].get();
                  });
}

}  // namespace screen
