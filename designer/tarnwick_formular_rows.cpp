// The fill-in form's property rows drawn: a caption per object, a special
// button for the objects with lines of their own, and a cell per property,
// each as the edited screen's rows (designer/tarnwick_rows.h) give them.
#include <algorithm>
#include <exception>

#include "designer/tarnwick_formular.h"
#include "designer/tarnwick_main.h"
#include "designer/tarnwick_rows.h"
#include "platform/sysutils.h"

namespace designer {

namespace {

// Gives 0 while there is no design screen, so the rows can be built without Form1.
int ClientWidthOfDesignScreen() { return Form1 ? Form1->ClientWidth() : 0; }

}  // namespace

// ---- the three controls -------------------------------------------------------------

vcl::TLabel* TForm2::MakeRowCaption(const Row& row) {
  RowLabels.resize(static_cast<std::size_t>(RowLabelCount));
  auto* label = vcl::MakeControl<vcl::TLabel>(this, row.object + "_xxx");
  RowLabels[static_cast<std::size_t>(RowLabelCount - 1)] = label;
  label->Font().SetColor(row.colour);
  label->Font().SetStyle(vcl::fsBold);
  label->SetLeft(3);
  label->SetTop(row.top);
  label->SetCaption(row.object);
  label->SetShowHint(true);
  label->SetHint(row.hint);
  if (row.numbered) label->OnDblClick = [this](vcl::TObject* s) { LabelDblClick(s); };
  label->OnClick = [this](vcl::TObject* s) { EditAllAllClick(s); };
  label->SetTransparent(true);
  ++RowLabelCount;
  return label;
}

vcl::TButton* TForm2::MakeSpButton(const Row& row, const RowButton& given) {
  RowButtons.resize(static_cast<std::size_t>(RowButtonCount));
  auto* button = vcl::MakeControl<vcl::TButton>(this, row.object + "_SpButton");
  RowButtons[static_cast<std::size_t>(RowButtonCount - 1)] = button;
  button->Font().SetColor(row.colour);
  button->Font().SetStyle(vcl::fsBold);
  button->SetBounds(given.left, row.top, 24, button->Height());
  button->SetCaption(given.caption);
  button->SetHint(given.hint);
  button->SetShowHint(true);
  button->OnClick = [this](vcl::TObject* s) { SpButtonClick(s); };
  ++RowButtonCount;
  return button;
}

vcl::TEdit* TForm2::MakeCell(const Row& row, const RowCell& given) {
  RowEdits.resize(static_cast<std::size_t>(RowEditCount));
  // The form holds thousands of cells: each is drawn until it is used.
  auto* cell = new vcl::TEdit(this, vcl::TEdit::DrawnUntilUsed{});
  RowEdits[static_cast<std::size_t>(RowEditCount - 1)] = cell;
  cell->SetName(given.name);
  cell->SetText(given.text);
  // Made whole before it joins the form, so that the form shows it once: the
  // form's font, as the form would hand it down, in bold.
  cell->Font().Assign(Font());
  cell->Font().SetColor(given.letters);
  cell->Font().SetStyle(vcl::fsBold);
  cell->SetColor(given.background);
  cell->SetBounds(given.left, row.top, given.width, cell->Height());
  cell->SetParent(this);
  cell->SetShowHint(true);
  cell->SetHint(given.hint);
  cell->OnClick = [this](vcl::TObject* s) { EditAllAllClick(s); };
  switch (given.handler) {
    case CellHandler::None: break;
    case CellHandler::Colour: cell->OnDblClick = [this](vcl::TObject* s) { EditColorDblClick(s); }; break;
    case CellHandler::YesNo: cell->OnDblClick = [this](vcl::TObject* s) { EditYesNoDblClick(s); }; break;
    case CellHandler::Font: cell->OnDblClick = [this](vcl::TObject* s) { EditDblFONTClick(s); }; break;
    case CellHandler::Figure: cell->OnDblClick = [this](vcl::TObject* s) { EditFigureDblClick(s); }; break;
    case CellHandler::Position: cell->OnDblClick = [this](vcl::TObject* s) { EditPosition1DblClick(s); }; break;
    case CellHandler::FileName: cell->OnDblClick = [this](vcl::TObject* s) { EditFilenameDblClick(s); }; break;
  }
  if (given.colourError) {
    try {
      std::rethrow_exception(given.colourError);
    } catch (const std::exception& error) {
      vcl::Application->HandleException(this, error);
    }
  }
  if (given.counted) ++RowEditCount;
  return cell;
}

// ---- the rows -----------------------------------------------------------------------

void TForm2::DrawRows() {
  const ScreenRows rows = BuildScreenRows(
      {Form1 ? Form1->TaskFolder : std::string(), ButtonScreen->Caption(), FillInFormSize.Width,
       ClientWidthOfDesignScreen()});
  for (const Row& row : rows.rows) {
    MakeRowCaption(row);
    if (row.button) MakeSpButton(row, *row.button);
    for (const RowCell& cell : row.cells) MakeCell(row, cell);
  }
  // The rows up to the error stay on the form; the rest of the set-up is not
  // done.
  if (rows.stopped) std::rethrow_exception(rows.stopped);
}

std::vector<PropertyCell> TForm2::PropertyCells() const {
  std::vector<PropertyCell> cells;
  const std::size_t built = static_cast<std::size_t>(std::max(0, RowEditCount - 1));
  for (std::size_t i = 0; i < built && i < RowEdits.size(); ++i)
    cells.push_back({RowEdits[i]->Name(), RowEdits[i]->Text(), RowEdits[i]->Visible()});
  return cells;
}

// ---- the rows' names ----------------------------------------------------------------

void TForm2::SetPlaceCells(const std::string& object, const std::string& top, const std::string& left) {
  if (auto* cell = dynamic_cast<vcl::TEdit*>(FindComponent(object + "_top"))) cell->SetText(top);
  if (auto* cell = dynamic_cast<vcl::TEdit*>(FindComponent(object + "_left"))) cell->SetText(left);
}

void TForm2::SelectRow(const std::vector<std::string>& objects) {
  for (vcl::TLabel* label : RowLabels)
    for (const std::string& object : objects)
      if (label->Name() == object + "_xxx") Shape1->SetTop(label->Top());
}

void TForm2::HideRow(const std::string& object) {
  const std::string prefix = object + "_";
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* c = dynamic_cast<vcl::TControl*>(Components(i));
    if (c && c->Name().compare(0, prefix.size(), prefix) == 0) c->SetVisible(false);
  }
}

}  // namespace designer
