/*
 * Shows the edited screen's object properties as rows of cells over the design screen, and stores
 * the changes in the description files. The caption of ButtonScreen says which of the three
 * screens is edited, and file mapping, write-back and new objects all go by it. Showing the form
 * fixes its size, and the first activation places the headers and builds the rows. "Renew" writes
 * the cells back, rebuilds the design screen and then the rows; a screen switch offers that first,
 * then changes the caption and rebuilds both. Double-clicks change cell texts only, so nothing
 * reaches a file before "Renew".
 */
#include "designer/tarnwick_formular.h"

#include <algorithm>

#include "designer/tarnwick_buttonacts.h"
#include "designer/tarnwick_buttoncondtructor.h"
#include "designer/tarnwick_copydelete.h"
#include "designer/tarnwick_copydelete_form.h"
#include "designer/tarnwick_enterringtext.h"
#include "designer/tarnwick_error.h"
#include "designer/tarnwick_serving.h"
#include "designer/tarnwick_writeback.h"
#include "platform/bench_probe.h"
#include "platform/bass.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "screen/File_functions.h"
#include "platform/sysutils.h"
#include "screen/Stroki_functions.h"
#include "screen/description.h"

namespace designer {

TForm2* Form2 = nullptr;
std::string LastActiveForm;

// Form2 is assigned at the end of the constructor, so until then, and after the form is destroyed,
// the answer is the main screen.
std::string EditedScreen() { return Form2 && Form2->ButtonScreen ? Form2->ButtonScreen->Caption() : kEditingMain; }

void HideFillInRow(const std::string& object) {
  if (Form2) Form2->HideRow(object);
}

namespace {

// The position in this table is the column number given to Column(): entry 8, "BOLD", is the one
// set in bold, and entry 18, "Figure", is the last, by which the screen button and the row marker
// are placed.
constexpr const char* kHeaderCaptions[19] = {"width",   "height",   "top",       "left",         "color",
                                             "font",    "fontCL",   "fontSZ",    "BOLD",         "transp",
                                             "visible", "FileName", "FileName2", "no border",    "edit text",
                                             "SquareScreen", "Notebook", "repaly", "Figure"};

}  // namespace

TForm2::TForm2(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form2");
  SetCaption("FILL-IN FORM");
  // Over the design screen, which shows through it.
  SetFormStyle(vcl::TFormStyle::fsStayOnTop);
  SetAlphaBlend(true);
  SetAlphaBlendValue(200);
  SetColor(9020875);  // $0089A5CB
  Font().SetName("Arial");
  Font().SetHeight(-13);
  // The columns beyond the form's width are reached by scrolling.
  SetAutoScroll(true);

  for (std::size_t k = 0; k < HeaderLabels.size(); ++k) {
    auto* label = vcl::MakeControl<vcl::TLabel>(this, "Label" + std::to_string(k + 1));
    label->SetCaption(kHeaderCaptions[k]);
    label->SetTop(4);
    if (k == 8) label->Font().SetStyle(vcl::fsBold);
    HeaderLabels[k] = label;
  }

  Button1 = vcl::MakeControl<vcl::TButton>(this, "Button1");
  Button1->SetCaption("Renew");
  Button1->SetLeft(0);
  Button1->SetTop(0);
  Button1->OnClick = [this](vcl::TObject* s) { Button1Click(s); };

  ButtonScreen = vcl::MakeControl<vcl::TButton>(this, "ButtonScreen");
  ButtonScreen->SetCaption(kEditingMain);
  ButtonScreen->SetHint(" click to edit next screen");
  ButtonScreen->SetShowHint(true);
  ButtonScreen->SetBounds(0, 21, 160, 25);
  ButtonScreen->OnClick = [this](vcl::TObject* s) { ButtonScreenClick(s); };

  Shape1 = vcl::MakeControl<vcl::TShape>(this, "Shape1");
  Shape1->Brush().SetColor(8454143);  // $0080FFFF
  Shape1->Pen().SetColor(8454143);    // no outline of its own

  // Stays hidden here; RowSetUp takes the height of the row marker from it.
  Edit1 = vcl::MakeControl<vcl::TEdit>(this, "Edit1", false);

  ColorBox1 = vcl::MakeControl<vcl::TColorBox>(this, "ColorBox1", false);
  ColorBox1->OnChange = [this](vcl::TObject* s) { ColorBox1Change(s); };

  ButtonColorHide = vcl::MakeControl<vcl::TButton>(this, "ButtonColorHide");
  ButtonColorHide->SetCaption("HIDE");
  ButtonColorHide->Font().SetStyle(vcl::fsBold);
  ButtonColorHide->SetVisible(false);
  ButtonColorHide->OnClick = [this](vcl::TObject* s) { ButtonColorHideClick(s); };

  FontDialog1 = new vcl::TFontDialog(this);
  FontDialog1->SetName("FontDialog1");

  MainMenu1 = new vcl::TMainMenu(this);
  MainMenu1->SetName("MainMenu1");
  MenuAdd = new vcl::TMenuItem(this);
  MenuAdd->SetCaption("TO ADD A NEW OBJECT CHOOSE OBJECT TYPE");
  MainMenu1->Items().Add(MenuAdd);
  // Makes one menu entry and ties it to a member function. The handler is captured by value
  // because the parameter no longer exists when the entry is clicked.
  auto entry = [this](const char* name, const char* caption, void (TForm2::*handler)(vcl::TObject*)) {
    auto* item = new vcl::TMenuItem(this);
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = [this, handler](vcl::TObject* s) { (this->*handler)(s); };
    MenuAdd->Add(item);
    return item;
  };
  text1 = entry("text1", "text", &TForm2::text1Click);
  textwindow1 = entry("textwindow1", "textwindow", &TForm2::textwindow1Click);
  picture2 = entry("picture2", "picture", &TForm2::picture2Click);
  MenuItem1 = entry("MenuItem1", "button", &TForm2::MenuItem1Click);
  list1 = entry("list1", "list", &TForm2::list1Click);
  shape2 = entry("shape2", "shape", &TForm2::shape2Click);
  SetMenu(MainMenu1);

  OnShow = [this](vcl::TObject* s) { FormShow(s); };
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };

  Form2 = this;
}

TForm2::~TForm2() {
  BeforeDestruction();
  if (Form2 == this) Form2 = nullptr;
}

std::string TForm2::MapFileToScreen(const std::string& path) const {
  // Inside the class the bare name finds this one-argument member, so the two-argument function
  // has to be named with its namespace.
  return designer::MapFileToScreen(path, ButtonScreen->Caption());
}

// ---- placement and the first activation -----------------------------------------

void TForm2::FormShow(vcl::TObject*) {
  // Must run before the first activation, as the columns are computed from the size stored here. A
  // client width of 1000 gives a form 950 wide at left 25; an outer height of 700 gives a height
  // of 280 and a top of 700 - 560 = 140. Without a design screen neither the size nor
  // FillInFormSize is set.
  const screen::HostForm* designScreen = DesignScreen();
  if (!designScreen) return;
  const int clientWidth = designScreen->ClientWidth();
  const int outerHeight = designScreen->Height();
  SetWidth(screen::RoundHalfEven(static_cast<long double>(clientWidth) / 100 * 95));
  SetHeight(screen::RoundHalfEven(static_cast<long double>(outerHeight) / 100 * 40));
  FillInFormSize = {Width(), Height()};
  SetLeft(clientWidth / 40);
  SetTop(outerHeight - 2 * Height());
}

// Uses the width stored by FormShow, not the live one, so resizing the window does not move the
// columns.
int TForm2::Column(int k) const { return ColumnLeft(FillInFormSize.Width, k); }

void TForm2::FormActivate(vcl::TObject*) {
  if (guard_ == "letsbegin") return;
  // Set before anything else: the set-up is tried once only.
  guard_ = "letsbegin";
  for (int k = 0; k < 19; ++k) HeaderLabels[static_cast<std::size_t>(k)]->SetLeft(Column(k));
  ButtonScreen->SetLeft(HeaderLabels[18]->Left());
  RowSetUp();
}

// Builds the rows into empty lists. The clears here only drop pointers, so cells of an earlier
// build must already have been freed, as RebuildRows does.
void TForm2::RowSetUp() {
  const screen::BuildSnapshot snapshot;
  // The counters run one ahead of the cells: RowEditCount at 4 means three edits, which is why one
  // is subtracted when the texts are recorded.
  RowLabelCount = RowEditCount = RowButtonCount = 1;
  RowLabels.clear();
  RowEdits.clear();
  RowButtons.clear();
  // What the cells show once built, also when a builder stops part way.
  struct RecordBuiltTexts {
    TForm2& form;
    // Done in a destructor so that it also runs when DrawRows raises. The texts kept here are what
    // CellsChanged compares with later.
    ~RecordBuiltTexts() {
      form.builtTexts_.clear();
      const std::size_t counted = static_cast<std::size_t>(std::max(0, form.RowEditCount - 1));
      for (std::size_t i = 0; i < counted && i < form.RowEdits.size(); ++i)
        form.builtTexts_.push_back(form.RowEdits[i]->Text());
    }
  } record{*this};
  const vcl::probe::Timer timer(vcl::probe::Phase::Rows);
  DrawRows();
  // The rows have just been created and would cover these two, which open on top of a cell.
  ColorBox1->BringToFront();
  ButtonColorHide->BringToFront();
  // Whole-number steps: a colour box 22 high gives a button height of 22 / 2 * 3 = 33, and then a
  // width of 33 / 2 * 3 = 48.
  ButtonColorHide->SetHeight(ColorBox1->Height() / 2 * 3);
  ButtonColorHide->SetWidth(ButtonColorHide->Height() / 2 * 3);
  Shape1->SetLeft(1);
  // The marker bar reaches just into the last column; the click handlers move it to the row in
  // use.
  Shape1->SetWidth(HeaderLabels[18]->Left() + 10);
  Shape1->SetHeight(Edit1->Height());
  Shape1->SetTop(50);
  LastActiveForm = "Form2";
}

// Frees the cells and builds them from the files again, so whatever was typed and not written back
// is gone. Callers store or ask first.
void TForm2::RebuildRows() {
  for (auto it = RowLabels.rbegin(); it != RowLabels.rend(); ++it) {
    vcl::TComponent* c = *it;
    // Sets only the local copy to null; the list entries stay behind until the clears below.
    vcl::FreeAndNil(c);
  }
  for (auto it = RowEdits.rbegin(); it != RowEdits.rend(); ++it) {
    vcl::TComponent* c = *it;
    vcl::FreeAndNil(c);
  }
  for (auto it = RowButtons.rbegin(); it != RowButtons.rend(); ++it) {
    vcl::TComponent* c = *it;
    vcl::FreeAndNil(c);
  }
  RowLabels.clear();
  RowEdits.clear();
  RowButtons.clear();
  // The colour box may still be bound to a cell just freed. With the binding reset, a choice made
  // in a box left open only hides the box.
  colorCell_ = vcl::TRef<vcl::TEdit>();
  // Positions in a scrolled form count from the scrolled origin, so cells built while scrolled to
  // the right would not line up with their headers.
  HorzScrollBar().SetPosition(0);
  RowSetUp();
}

// ---- Renew and the screen switch ----------------------------------------------------

bool TForm2::CellsChanged() const {
  for (std::size_t i = 0; i < builtTexts_.size() && i < RowEdits.size(); ++i)
    if (RowEdits[i]->Text() != builtTexts_[i]) return true;
  return false;
}

bool TForm2::StoreChangesBeforeLeaving() {
  if (!CellsChanged()) return true;
  // The answer is the index of the chosen caption. RENEW runs the whole of "Renew", and if that
  // raises, the caller does not go on to leave the screen; any answer other than the first two
  // keeps the user here.
  switch (vcl::AskQuestion("Store the changes (Renew)?", {"RENEW", "DISCARD", "CANCEL"})) {
    case 0: Button1Click(Button1); return true;
    case 1: return true;
    default: return false;
  }
}

void TForm2::Button1Click(vcl::TObject*) {
  // The write-back, the design screen and the rows read the files as one
  // build; what the write-back changes is read again.
  const screen::BuildSnapshot snapshot;
  // The write-back reads the cells and therefore has to come before the rebuild, which frees them.
  WriteBackProperties();
  RebuildRows();
}

void TForm2::WriteBackProperties() {
  // Entry i belongs to RowEdits[i]; showStored relies on that when it puts the texts back into the
  // visible cells.
  std::vector<PropertyCell> cells = PropertyCells();
  // The yes/no cells show what was stored, also when a file error ends the
  // write-back part way (it then propagates and "Renew" goes no further).
  auto showStored = [&] {
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (cells[i].visible && RowEdits[i]->Text() != cells[i].text) RowEdits[i]->SetText(cells[i].text);
  };
  try {
    WriteBackCells(DesignTaskFolder(), ButtonScreen->Caption(), cells);
  } catch (...) {
    showStored();
    throw;
  }
  showStored();
  screen::HostForm* designScreen = DesignScreen();
  if (!designScreen) return;
  // Reached only when the write-back succeeded, so a file error leaves the design screen as it
  // was.
  designScreen->FreeScreen();
  BuildDesignScreenAgain();
}

void TForm2::ButtonScreenClick(vcl::TObject*) {
  // The cells are built afresh for the next screen: changes not yet stored
  // would be lost without a word.
  if (!StoreChangesBeforeLeaving()) return;
  // The action check of the screen being left, under its caption still; its
  // messages do not stop the switch.
  if (screen::HostForm* designScreen = DesignScreen())
    CheckButtonActionObjects(designScreen->TaskFolder, ButtonScreen->Caption(), designScreen->TextLabelMap,
                             *designScreen, [](const std::string& text) { designer::ShowFileError(text); });
  // Steps main, victory, lost and back to main; a caption that is none of these also leads to
  // main. It has to change before the builds below, because EditedScreen and the file mapping read
  // it.
  const std::string caption = ButtonScreen->Caption();
  if (caption == kEditingMain) ButtonScreen->SetCaption(kEditingVictory);
  else if (caption == kEditingVictory) ButtonScreen->SetCaption(kEditingLost);
  else ButtonScreen->SetCaption(kEditingMain);
  const screen::BuildSnapshot snapshot;  // the new screen and its rows
  if (screen::HostForm* designScreen = DesignScreen()) {
    designScreen->FreeScreen();
    designScreen->VideoWindow1().SetVisible(false);
    // Stopped, not freed: the next sound frees it.
    vcl::BASS_ChannelStop(designScreen->SoundStream);
    BuildDesignScreenAgain();
  }
  RebuildRows();
}

// The companion windows are closed, not freed. The line editor forgets its object on closing, so
// its memo is loaded afresh the next time.
void TForm2::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  if (Form3) Form3->Close();
  if (Form4) Form4->Close();
  if (Form5) Form5->Close();
  if (Form6) Form6->Close();
}

// ---- the add-object menu ----------------------------------------------------------

void TForm2::AddObject(const std::string& kind) {
  // The new object's lines go into the edited screen's file; its row comes
  // with the next "Renew" or screen switch.
  if (!DesignScreen()) return;
  // The rows on screen are not rebuilt here, so texts typed but not yet stored survive the adding
  // of an object.
  const std::string message = AddObjectFromTemplate(DesignTaskFolder(), ButtonScreen->Caption(), kind,
                                                    [](const std::string& text) { designer::ShowFileError(text); });
  // Shown once the error window of a missing template has been closed.
  if (Form3) Form3->ShowAsMessageBox(message);
}

void TForm2::text1Click(vcl::TObject*) { AddObject("text"); }
void TForm2::textwindow1Click(vcl::TObject*) { AddObject("textwindow"); }
void TForm2::picture2Click(vcl::TObject*) { AddObject("picture"); }
void TForm2::MenuItem1Click(vcl::TObject*) { AddObject("button"); }
void TForm2::list1Click(vcl::TObject*) { AddObject("list"); }
void TForm2::shape2Click(vcl::TObject*) { AddObject("shape"); }

// ---- cell and caption handlers ----------------------------------------------------

void TForm2::EditAllAllClick(vcl::TObject* sender) {
  if (auto* c = dynamic_cast<vcl::TControl*>(sender)) Shape1->SetTop(c->Top());
}

// The part of the control's name before "_" is the object: "list2_7" would open the line editor
// for "list2".
void TForm2::SpButtonClick(vcl::TObject* sender) {
  auto* c = dynamic_cast<vcl::TControl*>(sender);
  if (!c) return;
  Shape1->SetTop(c->Top());
  if (!Form4) return;
  // Set before Show, because the editor's activation compares this caption with the object already
  // loaded to decide whether to keep its memo or load another.
  Form4->Label1->SetCaption(screen::TextBefore(c->Name(), "_"));
  Form4->Show();
}

void TForm2::LabelDblClick(vcl::TObject* sender) {
  auto* c = dynamic_cast<vcl::TControl*>(sender);
  if (!c || !Form3) return;
  // Opened afresh for each object: a "DELETE" already asked for another
  // object, or a message still shown, must not carry over to this one.
  if (Form3->Visible()) Form3->Close();
  Form3->Label1->SetCaption(screen::TextBefore(c->Name(), "_xxx"));
  Form3->Show();
}

void TForm2::EditColorDblClick(vcl::TObject* sender) {
  auto* cell = dynamic_cast<vcl::TEdit*>(sender);
  if (!cell) return;
  // A text that is no colour raises here: no box, no binding.
  ColorBox1->SetSelected(vcl::StringToColor(cell->Text()));
  ColorBox1->SetLeft(cell->Left());
  ColorBox1->SetTop(cell->Top());
  // "HIDE" sits just to the right of the box, so it is placed after the box has its position.
  ButtonColorHide->SetLeft(ColorBox1->Left() + ColorBox1->Width() + 1);
  ButtonColorHide->SetTop(ColorBox1->Top() - 3);
  ButtonColorHide->SetVisible(true);
  ColorBox1->SetVisible(true);
  colorCell_ = cell;
}

void TForm2::ColorBox1Change(vcl::TObject*) {
  // The binding is empty once the rows have been rebuilt; then nothing is written and the box just
  // closes.
  if (vcl::TEdit* cell = colorCell_.get()) {
    const vcl::TColor chosen = ColorBox1->Selected();
    cell->SetText(vcl::ColorToString(chosen));
    // The cell previews the colour: a font colour cell shows it on its text, any other on its
    // background. Only the text counts as a change to store.
    if (cell->Name().find("fontcolor") != std::string::npos) cell->Font().SetColor(chosen);
    else cell->SetColor(chosen);
  }
  ColorBox1->SetVisible(false);
  ButtonColorHide->SetVisible(false);
}

// Closes the box without touching the cell. The old binding stays until the next double-click on a
// colour cell replaces it.
void TForm2::ButtonColorHideClick(vcl::TObject*) {
  ColorBox1->SetVisible(false);
  ButtonColorHide->SetVisible(false);
}

void TForm2::EditYesNoDblClick(vcl::TObject* sender) {
  auto* cell = dynamic_cast<vcl::TEdit*>(sender);
  if (!cell) return;
  // Case is ignored, and anything other than "no" turns into "no": an empty cell becomes "no"
  // first and "yes" at the next double-click.
  cell->SetText(vcl::LowerCase(cell->Text()) == "no" ? "yes" : "no");
}

void TForm2::EditDblFONTClick(vcl::TObject* sender) {
  auto* cell = dynamic_cast<vcl::TEdit*>(sender);
  if (!cell) return;
  // Only the font's name goes into the cell; a size or style picked in the dialog is not taken
  // over. Cancelling leaves the text alone.
  if (FontDialog1->Execute()) cell->SetText(FontDialog1->Font().Name());
}

// Steps through circle, square, ellipse, rectangle, roundrect, roundsquare and round to circle.
// "roundrectangle" is accepted as another spelling of "roundrect", and an empty or unknown text
// starts at circle. The case of the input does not matter; the result is in lower case.
std::string NextFigure(const std::string& text) {
  const std::string t = vcl::LowerCase(text);
  if (t == "circle") return "square";
  if (t == "square") return "ellipse";
  if (t == "ellipse") return "rectangle";
  if (t == "rectangle") return "roundrect";
  if (t == "roundrect" || t == "roundrectangle") return "roundsquare";
  return "circle";
}

void TForm2::EditFigureDblClick(vcl::TObject* sender) {
  if (auto* cell = dynamic_cast<vcl::TEdit*>(sender)) cell->SetText(NextFigure(cell->Text()));
}

// Centring takes two double-clicks. The first only swaps this cell's handler; the second, in
// EditPosition2DblClick, writes "center" and puts this handler back, so a third changes nothing
// again. The state is kept per cell, in its OnDblClick.
void TForm2::EditPosition1DblClick(vcl::TObject* sender) {
  if (auto* cell = dynamic_cast<vcl::TEdit*>(sender))
    cell->OnDblClick = [this](vcl::TObject* s) { EditPosition2DblClick(s); };
}

void TForm2::EditPosition2DblClick(vcl::TObject* sender) {
  auto* cell = dynamic_cast<vcl::TEdit*>(sender);
  if (!cell) return;
  cell->SetText("center");
  cell->OnDblClick = [this](vcl::TObject* s) { EditPosition1DblClick(s); };
}

void TForm2::EditFilenameDblClick(vcl::TObject* sender) {
  // With the whole name selected, the next typing replaces it; the text itself is not changed
  // here.
  if (auto* cell = dynamic_cast<vcl::TEdit*>(sender)) cell->SelectAll();
}

}  // namespace designer
