// The edited screen's rows: the fill-in form draws exactly what they give, on
// the demo task and on each screen; an error ends them where it came; and a
// "Renew" of the demo task that nothing was typed into changes no byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "designer/tarnwick_rows.h"
#include "formular_fixture.h"
#include "platform/sysutils.h"

namespace {

namespace fs = std::filesystem;
using formulartest::Formular;

class Rows : public Formular {
 protected:
  void CopyDemoTask() const {
    for (const auto& e : fs::directory_iterator(std::string(PELMORA_SOURCE_DIR) + "/examples/data_Pelmora"))
      fs::copy_file(e.path(), task + e.path().filename().string(), fs::copy_options::overwrite_existing);
  }
  // Every file of the task folder with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(task)) files[e.path().filename().string()] = Read(e.path().filename());
    return files;
  }
  designer::ScreenRows Expected() const {
    return designer::BuildScreenRows(
        {task, form2->ButtonScreen->Caption(), form2->FillInFormSize.Width, form1->ClientWidth()});
  }
  // The form's rows against the rows given: every caption, special button and
  // cell with its name, place, size, look, hint, text and double click.
  void ExpectFormShows(const designer::ScreenRows& rows) const {
    ASSERT_EQ(form2->RowLabels.size(), rows.rows.size());
    std::size_t button = 0, edit = 0;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
      const designer::Row& row = rows.rows[r];
      SCOPED_TRACE(row.object);
      const vcl::TLabel* label = form2->RowLabels[r];
      EXPECT_EQ(label->Name(), row.object + "_xxx");
      EXPECT_EQ(label->Caption(), row.object);
      EXPECT_EQ(label->Top(), row.top);
      EXPECT_EQ(label->Hint(), row.hint);
      EXPECT_EQ(label->Font().Color(), row.colour);
      EXPECT_EQ(static_cast<bool>(label->OnDblClick), row.numbered);
      if (row.button) {
        ASSERT_LT(button, form2->RowButtons.size());
        const vcl::TButton* b = form2->RowButtons[button++];
        EXPECT_EQ(b->Name(), row.object + "_SpButton");
        EXPECT_EQ(b->Caption(), row.button->caption);
        EXPECT_EQ(b->Hint(), row.button->hint);
        EXPECT_EQ(b->Left(), row.button->left);
        EXPECT_EQ(b->Top(), row.top);
      }
      for (const designer::RowCell& cell : row.cells) {
        ASSERT_LT(edit, form2->RowEdits.size());
        const vcl::TEdit* e = form2->RowEdits[edit++];
        EXPECT_EQ(e->Name(), cell.name);
        EXPECT_EQ(e->Text(), cell.text) << cell.name;
        EXPECT_EQ(e->Left(), cell.left) << cell.name;
        EXPECT_EQ(e->Top(), row.top) << cell.name;
        EXPECT_EQ(e->Width(), cell.width) << cell.name;
        EXPECT_EQ(e->Hint(), cell.hint) << cell.name;
        EXPECT_EQ(e->Color(), cell.background) << cell.name;
        EXPECT_EQ(e->Font().Color(), cell.letters) << cell.name;
        EXPECT_EQ(static_cast<bool>(e->OnDblClick), cell.handler != designer::CellHandler::None) << cell.name;
      }
    }
    EXPECT_EQ(button, form2->RowButtons.size());
    EXPECT_EQ(edit, form2->RowEdits.size());
    EXPECT_EQ(form2->PropertyCells().size(), designer::PropertyCellsOf(rows).size());
  }
};

TEST_F(Rows, TheFormDrawsTheRowsOfEachScreenOfTheDemoTask) {
  CopyDemoTask();
  Open();
  for (const char* screen : {designer::kEditingMain, designer::kEditingVictory, designer::kEditingLost}) {
    SCOPED_TRACE(screen);
    form2->ButtonScreen->SetCaption(screen);
    form2->RebuildRows();
    const designer::ScreenRows rows = Expected();
    EXPECT_FALSE(rows.stopped);
    EXPECT_GT(rows.rows.size(), 10u);
    ExpectFormShows(rows);
  }
}

// The demo task is stored as "Renew" writes it: a "Renew" of any of its
// screens that nothing was typed into changes no byte of any file, and the
// rows built again show the same cells.
TEST_F(Rows, NoEditRenewOfTheDemoTaskChangesNoByte) {
  CopyDemoTask();
  Open();
  const auto shipped = Files();
  for (const char* screen : {designer::kEditingMain, designer::kEditingVictory, designer::kEditingLost}) {
    SCOPED_TRACE(screen);
    form2->ButtonScreen->SetCaption(screen);
    form2->RebuildRows();
    designer::DesignState = designer::kInGame;
    form2->Button1Click(form2->Button1);
    const auto renewed = Files();
    ASSERT_EQ(renewed.size(), shipped.size());
    for (const auto& [name, bytes] : shipped) EXPECT_TRUE(renewed.at(name) == bytes) << name;
    EXPECT_FALSE(scratch.Exists("timtim.tim"));
    ExpectFormShows(Expected());
  }
}

// The centre form behind a divisor shows "center", in the rows and so on the
// form, and a "Renew" stores it as the centre form.
TEST_F(Rows, CentreBehindADivisorShowsCenter) {
  Write("allbackpictures.txt", {"*picture2*name*p.bmp#", "*picture2*topindivision*0#center#"});
  Open();
  const designer::ScreenRows rows = Expected();
  std::string shown;
  for (const designer::PropertyCell& cell : designer::PropertyCellsOf(rows))
    if (cell.name == "picture2_top") shown = cell.text;
  EXPECT_EQ(shown, "center");
  EXPECT_EQ(Text("picture2_top"), "center");
  ExpectFormShows(rows);
}

// A texts file that can be neither read nor made (a folder of that name):
// the rows before the text rows are drawn, the error is raised and no later
// row exists.
TEST_F(Rows, AnErrorEndsTheRowsWhereItCame) {
  Write("allbackpictures.txt", {"*picture1*name*p.bmp#", "*shape1*form*circle#"});
  fs::create_directory(task + "allbacktexts.txt");
  const designer::ScreenRows rows =
      designer::BuildScreenRows({task, designer::kEditingMain, 1216, 1280});
  ASSERT_TRUE(rows.stopped);
  EXPECT_THROW(std::rethrow_exception(rows.stopped), vcl::EInOutError);
  ASSERT_EQ(rows.rows.size(), 5u);  // fon, bigfon, sound, videoscreen, picture1
  EXPECT_EQ(rows.rows.back().object, "picture1");
  EXPECT_EQ(rows.rows.back().cells.size(), 7u);
}

}  // namespace
