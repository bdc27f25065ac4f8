// The fill-in form's unit: the window that draws the edited screen's rows
// (designer/tarnwick_rows.h) and carries the designer's editing commands.
#pragma once
#include <array>
#include <string>

#include <vector>

#include "designer/tarnwick_editedscreen.h"
#include "designer/tarnwick_rows.h"
#include "designer/tarnwick_windows.h"
#include "designer/tarnwick_writeback.h"
#include "platform/colorbox.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/stddialogs.h"
#include "platform/stdctrls.h"

namespace designer {

// The fill-in form: one row of property cells per object of the edited
// screen, and the designer's editing commands. Created second when the
// designer starts, hidden until the first build of the design screen shows it.
class TForm2 : public vcl::TForm {
 public:
  explicit TForm2(vcl::TComponent* owner);
  ~TForm2() override;

  // The column headers, Label1 to Label19 (column 0 to 18).
  std::array<vcl::TLabel*, 19> HeaderLabels{};
  vcl::TButton* Button1 = nullptr;       // "Renew"
  vcl::TButton* ButtonScreen = nullptr;  // its caption names the edited screen
  vcl::TShape* Shape1 = nullptr;         // the highlight bar behind the selected row
  vcl::TEdit* Edit1 = nullptr;           // hidden; its height is the bar's height
  vcl::TColorBox* ColorBox1 = nullptr;   // the colour picker of the colour cells, with HIDE
  vcl::TButton* ButtonColorHide = nullptr;
  vcl::TFontDialog* FontDialog1 = nullptr;
  vcl::TMainMenu* MainMenu1 = nullptr;
  vcl::TMenuItem* MenuAdd = nullptr;  // "TO ADD A NEW OBJECT CHOOSE OBJECT TYPE"
  vcl::TMenuItem* text1 = nullptr;
  vcl::TMenuItem* textwindow1 = nullptr;
  vcl::TMenuItem* picture2 = nullptr;
  vcl::TMenuItem* MenuItem1 = nullptr;  // "button"
  vcl::TMenuItem* list1 = nullptr;
  vcl::TMenuItem* shape2 = nullptr;

  // The rows, each array in creation order.
  std::vector<vcl::TLabel*> RowLabels;
  std::vector<vcl::TEdit*> RowEdits;
  std::vector<vcl::TButton*> RowButtons;

  // The form's width and height as placed when it was shown; the width fixes
  // the columns.
  struct Size {
    int Width = 0, Height = 0;
  } FillInFormSize;

  // ---- handlers ---------------------------------------------------------------
  void FormShow(vcl::TObject* sender);
  void FormActivate(vcl::TObject* sender);
  void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
  void Button1Click(vcl::TObject* sender);
  void ButtonScreenClick(vcl::TObject* sender);
  void ColorBox1Change(vcl::TObject* sender);
  void ButtonColorHideClick(vcl::TObject* sender);
  void text1Click(vcl::TObject* sender);
  void textwindow1Click(vcl::TObject* sender);
  void picture2Click(vcl::TObject* sender);
  void MenuItem1Click(vcl::TObject* sender);
  void list1Click(vcl::TObject* sender);
  void shape2Click(vcl::TObject* sender);

  void EditAllAllClick(vcl::TObject* sender);
  void LabelDblClick(vcl::TObject* sender);
  void SpButtonClick(vcl::TObject* sender);
  void EditColorDblClick(vcl::TObject* sender);
  void EditYesNoDblClick(vcl::TObject* sender);
  void EditDblFONTClick(vcl::TObject* sender);
  void EditFigureDblClick(vcl::TObject* sender);
  void EditPosition1DblClick(vcl::TObject* sender);
  void EditPosition2DblClick(vcl::TObject* sender);
  void EditFilenameDblClick(vcl::TObject* sender);

  // Frees all rows and builds them again from the description files.
  void RebuildRows();
  // Whether some counted cell shows another text than when its row was built
  // (typed, dragged, or set by a double-click editor).
  bool CellsChanged() const;
  // Before the edited screen is left (closing, switching): when cells were
  // changed, asks whether to store them. True when the caller goes on, after
  // "Renew" ("RENEW") or with the changes dropped ("DISCARD"); false when the
  // author stays ("CANCEL", or no answer).
  bool StoreChangesBeforeLeaving();
  // The first half of "Renew": every visible cell built into the edited
  // screen's description files, then the design screen built again from them.
  void WriteBackProperties();
  // The edited screen's file for a main-screen file path or bare name.
  std::string MapFileToScreen(const std::string& path) const;
  // Every cell built so far, in order, as "Renew" writes them back: its
  // name, its text now and whether its row is shown.
  std::vector<PropertyCell> PropertyCells() const;
  // The form's own names of its rows, for the other windows: an object's
  // place cells take a new top and left (an object without cells is left
  // alone); the highlight bar moves to the row of the last of the objects
  // whose row exists; an object's row (caption, cells, special button) is
  // hidden.
  void SetPlaceCells(const std::string& object, const std::string& top, const std::string& left);
  void SelectRow(const std::vector<std::string>& objects);
  void HideRow(const std::string& object);
  // The cell the colour box is bound to (empty when none).
  vcl::TEdit* ColorCell() const { return colorCell_.get(); }

 private:
  void RowSetUp();
  void AddObject(const std::string& kind);
  // The edited screen's rows drawn as the controls of the form, in order.
  void DrawRows();
  vcl::TLabel* MakeRowCaption(const Row& row);
  vcl::TButton* MakeSpButton(const Row& row, const RowButton& button);
  vcl::TEdit* MakeCell(const Row& row, const RowCell& cell);
  int Column(int k) const;
  std::string guard_;
  vcl::TRef<vcl::TEdit> colorCell_;
  // The text each counted cell showed when its row was built, in RowEdits' order.
  std::vector<std::string> builtTexts_;

 public:
  // 1-based numbers of the next row caption, cell and special button.
  int RowLabelCount = 1;
  int RowEditCount = 1;
  int RowButtonCount = 1;
};

extern TForm2* Form2;

// LastActiveForm (designer/tarnwick_windows.h): the companion activated last.

// The next shape figure of the figure cell's cycle.
std::string NextFigure(const std::string& text);

}  // namespace designer
