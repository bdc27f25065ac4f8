/*
 * Shows the lines of a task's buttonhints.txt as a column of labels, and adds an example line to
 * Form4's memo when it is clicked. Activating the window turns off the ButtonExamples button of
 * Form4, places the window and builds the labels once; closing it turns the button on again.
 * HintsGuard remembers that the labels are built, and each new window clears it to load its own.
 * Form4 may be absent, so it is tested before each use.
 */
#include "designer/tarnwick_buttonacts.h"

#include "designer/tarnwick_enterringtext.h"
#include "designer/tarnwick_windows.h"
#include "platform/files.h"
#include "platform/sysutils.h"
#include "screen/description.h"

namespace designer {

std::string HintsGuard;
TForm5* Form5 = nullptr;

vcl::TForm* ExamplesWindow() { return Form5; }

namespace {

const char kHintsDone[] = "wehavealreadydoneit";
const char kHintsFile[] = "buttonhints.txt";

// The integer nearest to whole / 100 * parts, halves to the even neighbour.
int Hundredths(int whole, int parts) {
  // Dividing as long double keeps the fraction until the rounding: 1366 and 96 give 1311.36, so
  // 1311.
  return screen::RoundHalfEven(static_cast<long double>(whole) / 100 * parts);
}

}  // namespace

HintRole HintRoleOf(int index, const std::string& line) {
  // The first line is the heading even when it contains "*button".
  if (index == 0) return HintRole::Heading;
  return line.find("*button") != std::string::npos ? HintRole::Example : HintRole::Comment;
}

TForm5::TForm5(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form5");
  SetCaption("Form5");
  SetFormStyle(vcl::TFormStyle::fsStayOnTop);  // a modeless companion over the design screen
  SetBounds(20, 80, 900, 420);
  // The labels may reach below the window: it scrolls.
  SetAutoScroll(true);
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  HintsGuard.clear();
  Form5 = this;
}

TForm5::~TForm5() {
  BeforeDestruction();
  // A newer window may have taken over the pointer, which must then stay.
  if (Form5 == this) Form5 = nullptr;
}

std::string TForm5::TaskFolder() const {
  if (TaskFolderSource) return TaskFolderSource();
  return DesignTaskFolder();
}

void TForm5::FormActivate(vcl::TObject*) {
  if (Form4) Form4->ButtonExamples->SetEnabled(false);
  // Comes before the loading, because the labels take their width from the window. A 1920x1080
  // screen gives left 48, top 108 and width 1843; the height is kept.
  SetBounds(vcl::Screen->Width() / 40, vcl::Screen->Height() / 10, Hundredths(vcl::Screen->Width(), 96), Height());
  if (HintsGuard != kHintsDone) {
    LoadButtonHints();
    // Set even when the file was missing, so this window does not look for it again.
    HintsGuard = kHintsDone;
  }
  LastActiveForm = "Form5";
}

void TForm5::LoadButtonHints() {
  const std::string path = TaskFolder() + kHintsFile;
  if (!vcl::FileExists(path)) return;
  const std::vector<std::string> lines = vcl::ReadAllLines(path);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int n = static_cast<int>(i);
    const HintRole role = HintRoleOf(n, lines[i]);
    auto* label = new vcl::TLabel(this);
    label->SetParent(this);
    label->Font().SetColor(vcl::clBlue);
    label->Font().SetStyle(vcl::fsBold);
    label->SetLeft(Width() / 50);
    // Stacks on the previous label, whose text, font and width must be final by now for its height
    // to count.
    label->SetTop(HintLabels.empty() ? 5 : HintLabels.back()->Top() + HintLabels.back()->Height());
    label->SetName("LabelHint" + vcl::IntToStr(n));
    label->SetAutoSize(false);
    label->SetWidth(Hundredths(Width(), 96));
    label->SetWordWrap(true);
    label->Font().SetColor(role == HintRole::Heading   ? vcl::clBlack
                           : role == HintRole::Example ? vcl::clRed
                                                       : vcl::clBlue);
    label->Font().SetSize(role == HintRole::Example ? vcl::Screen->Height() / 65 : vcl::Screen->Height() / 55);
    label->SetCaption(lines[i]);
    label->SetWidth(Hundredths(Width(), 96));
    // Turned on only after text, font and width are set, so that the height follows the wrapped
    // text.
    label->SetAutoSize(true);
    label->SetHint("DOUBLE CLICK TO ADD");
    label->SetShowHint(true);
    label->SetTransparent(true);
    if (role == HintRole::Example) label->OnClick = [this](vcl::TObject* s) { LabeltoMemoDblClick(s); };
    HintLabels.push_back(label);
  }
}

void TForm5::LabeltoMemoDblClick(vcl::TObject* sender) {
  auto* label = dynamic_cast<vcl::TLabel*>(sender);
  // Adds the whole line as shown; a sender that is not a label is ignored.
  if (label && Form4) Form4->Memo1->Lines().Add(label->Caption());
}

void TForm5::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  if (Form4) Form4->ButtonExamples->SetEnabled(true);
}

}  // namespace designer
