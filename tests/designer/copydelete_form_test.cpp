// The delete and copy dialog over the fill-in form: what the author sees in
// it and what its buttons leave in the description files and the rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "designer/tarnwick_copydelete.h"
#include "formular_fixture.h"

namespace {

using formulartest::Formular;

class CopyDeleteDialog : public Formular {
 protected:
  // The dialog opened as the author opens it: a double click on the row caption.
  void OpenDialogFor(const std::string& obj) {
    vcl::TLabel* caption = Caption(obj);
    ASSERT_NE(caption, nullptr) << obj;
    DoubleClick(caption);
    ASSERT_TRUE(form3->Visible());
    ASSERT_EQ(form3->Label1->Caption(), obj);
  }
  // A click with the mouse, so the button's handler of the moment runs.
  static void Click(vcl::TButton* b) {
    ASSERT_TRUE(b->Visible()) << b->Caption();
    b->HandleMouseDown(vcl::TMouseButton::mbLeft, 0, 2, 2);
    b->HandleMouseUp(vcl::TMouseButton::mbLeft, 0, 2, 2);
  }
  // The fill-in form's controls of one object: caption, cells, special button.
  std::vector<vcl::TControl*> RowControls(const std::string& obj) const {
    std::vector<vcl::TControl*> out;
    for (int i = 0; i < form2->ComponentCount(); ++i) {
      auto* c = dynamic_cast<vcl::TControl*>(form2->Components(i));
      if (c && c->Name().rfind(obj + "_", 0) == 0) out.push_back(c);
    }
    return out;
  }
  static bool Has(const std::string& file, const std::string& part) { return file.find(part) != std::string::npos; }

  // The object dialog as it stands before any click.
  void ExpectObjectMode() const {
    EXPECT_TRUE(form3->Label1->Visible());
    EXPECT_FALSE(form3->Label2->Visible());
    EXPECT_EQ(form3->Label2->Font().Color(), vcl::clRed);
    EXPECT_TRUE(form3->ButtonDelete->Visible());
    EXPECT_EQ(form3->ButtonDelete->Top(), 40);
    EXPECT_TRUE(form3->ButtonCopy->Visible());
  }
};

TEST_F(CopyDeleteDialog, IsAModelessRedBoldCompanionOverTheDesignScreen) {
  EXPECT_EQ(form3->Caption(), "Form3");
  EXPECT_EQ(form3->FormStyle(), vcl::TFormStyle::fsStayOnTop);
  EXPECT_EQ(form3->ButtonDelete->Caption(), "DELETE");
  EXPECT_EQ(form3->ButtonCopy->Caption(), "COPY");
  EXPECT_EQ(form3->Label2->Font().Style(), vcl::fsBold);
  ExpectObjectMode();
  // DELETE and COPY side by side under the object name, the message below
  // both places of DELETE; everything inside the window.
  EXPECT_EQ(form3->ButtonCopy->Top(), form3->ButtonDelete->Top());
  EXPECT_GE(form3->ButtonCopy->Left(), form3->ButtonDelete->Left() + form3->ButtonDelete->Width());
  EXPECT_GE(form3->ButtonDelete->Top(), form3->Label1->Top() + form3->Label1->Height());
  EXPECT_GE(form3->Label2->Top(), 80 + form3->ButtonDelete->Height());
  EXPECT_LE(form3->Label2->Top() + form3->Label2->Height(), form3->ClientHeight());
  EXPECT_LE(form3->ButtonCopy->Left() + form3->ButtonCopy->Width(), form3->ClientWidth());
}

TEST_F(CopyDeleteDialog, TwoClicksDeletePicture1AndHideOnlyItsRowWhichRenewThenLeavesOut) {
  std::vector<std::string> lines = {"*picture1*name*one.bmp# *picture1*leftinpixels*10# *picture1*topinpixels*10#",
                                    "*picture1visible*no#"};
  for (int n = 10; n <= 19; ++n)
    lines.push_back("*picture" + std::to_string(n) + "*name*p.bmp# *picture" + std::to_string(n) +
                    "*leftinpixels*20# *picture" + std::to_string(n) + "*topinpixels*20#");
  Write("allbackpictures.txt", lines);
  Open();
  const std::string before = Read("allbackpictures.txt");
  OpenDialogFor("picture1");

  // The first click only asks.
  Click(form3->ButtonDelete);
  EXPECT_TRUE(form3->Label2->Visible());
  EXPECT_EQ(form3->Label2->Caption(), "ARE YOU SURE? (click again)");
  EXPECT_EQ(form3->ButtonDelete->Top(), 80);
  EXPECT_TRUE(form3->Visible());
  EXPECT_EQ(Read("allbackpictures.txt"), before);

  Click(form3->ButtonDelete);
  const std::string after = Read("allbackpictures.txt");
  EXPECT_FALSE(Has(after, "*picture1*"));
  EXPECT_FALSE(Has(after, "*picture1visible*"));
  for (int n = 10; n <= 19; ++n) EXPECT_TRUE(Has(after, "*picture" + std::to_string(n) + "*name*p.bmp#")) << n;
  // The row is gone at once, the others stay; the dialog has closed and is
  // ready for the next object.
  const std::vector<vcl::TControl*> row = RowControls("picture1");
  ASSERT_GE(row.size(), 3u);
  for (vcl::TControl* c : row) EXPECT_FALSE(c->Visible()) << c->Name();
  for (int n = 10; n <= 19; ++n)
    for (vcl::TControl* c : RowControls("picture" + std::to_string(n))) EXPECT_TRUE(c->Visible()) << c->Name();
  EXPECT_FALSE(form3->Visible());
  ExpectObjectMode();

  // "Renew" writes the remaining rows back and brings nothing of picture1 back.
  Cell("picture10_left")->SetText("77");
  designer::DesignState = designer::kInGame;
  form2->Button1Click(form2->Button1);
  const std::string renewed = Read("allbackpictures.txt");
  EXPECT_FALSE(Has(renewed, "*picture1*"));
  EXPECT_FALSE(Has(renewed, "*picture1visible*"));
  EXPECT_TRUE(Has(renewed, "*picture10*leftinpixels*77#"));
  for (int n = 11; n <= 19; ++n) EXPECT_TRUE(Has(renewed, "*picture" + std::to_string(n) + "*name*p.bmp#")) << n;
  EXPECT_EQ(Caption("picture1"), nullptr);
  EXPECT_NE(Caption("picture19"), nullptr);
}

TEST_F(CopyDeleteDialog, CopyWritesTheCopyUnderTheFreeNumberAndShowsItsMessage) {
  Write("allbackpictures.txt", {"*picture1*name*a.bmp#", "*picture3*name*c.bmp# *picture3*leftinpixels*30#",
                                "*picture4*name*d.bmp#"});
  Open();
  OpenDialogFor("picture3");
  // A first DELETE click, then COPY: DELETE goes back to its first state.
  Click(form3->ButtonDelete);
  Click(form3->ButtonCopy);
  EXPECT_TRUE(form3->Label2->Visible());
  EXPECT_EQ(form3->Label2->Caption(), designer::kCopied);
  EXPECT_EQ(std::string(designer::kCopied), "Close the application and launch again to renew the form.");
  EXPECT_FALSE(form3->ButtonCopy->Visible());
  EXPECT_FALSE(form3->ButtonDelete->Visible());
  EXPECT_EQ(form3->ButtonDelete->Top(), 40);
  EXPECT_TRUE(form3->Visible());
  const std::string sep(81, '-');
  EXPECT_EQ(Read("allbackpictures.txt"),
            sep + "\r\n*picture1*name*a.bmp#\r\n*picture3*name*c.bmp# *picture3*leftinpixels*30#\r\n"
                  "*picture4*name*d.bmp#\r\n*picture2*name*c.bmp# *picture2*leftinpixels*30#\r\n" +
                sep + "\r\n");
  // The copy's row comes with the next build of the rows, not before.
  EXPECT_EQ(Caption("picture2"), nullptr);

  // Closing brings the object dialog back, and DELETE asks again first.
  form3->Close();
  EXPECT_FALSE(form3->Visible());
  ExpectObjectMode();
  OpenDialogFor("picture3");
  ExpectObjectMode();
  const std::string copied = Read("allbackpictures.txt");
  Click(form3->ButtonDelete);
  EXPECT_EQ(Read("allbackpictures.txt"), copied);
  EXPECT_EQ(form3->Label2->Caption(), "ARE YOU SURE? (click again)");
}

TEST_F(CopyDeleteDialog, OpeningItForAnotherObjectStartsAfresh) {
  Write("allbackpictures.txt", {"*picture1*name*a.bmp#", "*picture2*name*b.bmp#"});
  Write("allobjectstocopy.txt", {"*picture1*name*new.bmp#"});
  Open();
  const std::string before = Read("allbackpictures.txt");
  // DELETE asked for picture1, then the author turns to picture2: one click
  // on DELETE only asks again.
  OpenDialogFor("picture1");
  Click(form3->ButtonDelete);
  OpenDialogFor("picture2");
  ExpectObjectMode();
  Click(form3->ButtonDelete);
  EXPECT_EQ(Read("allbackpictures.txt"), before);
  EXPECT_EQ(form3->Label2->Caption(), "ARE YOU SURE? (click again)");
  // The add menu's message still shown: the object dialog comes back whole.
  form2->picture2->Click();
  ASSERT_FALSE(form3->Label1->Visible());
  OpenDialogFor("picture1");
  ExpectObjectMode();
}

TEST_F(CopyDeleteDialog, CopyIsRefusedWithFiftyPictures) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 50; ++n) lines.push_back("*picture" + std::to_string(n) + "*name*p.bmp#");
  Write("allbackpictures.txt", lines);
  Open();
  const std::string before = Read("allbackpictures.txt");
  OpenDialogFor("picture7");
  Click(form3->ButtonCopy);
  EXPECT_TRUE(form3->Label2->Visible());
  EXPECT_EQ(form3->Label2->Caption(), "Too many objects of this type");
  EXPECT_FALSE(form3->ButtonCopy->Visible());
  EXPECT_EQ(Read("allbackpictures.txt"), before);
}

TEST_F(CopyDeleteDialog, TheAddMenuShowsItsOutcomeAsAMessageBox) {
  struct Case {
    const char* screen;
    const char* kind;
    bool templateThere;
    const char* message;
    const char* file;      // the file the new object goes into, "" for none
    const char* written;   // what it then holds
  };
  const Case cases[] = {
      {designer::kEditingMain, "picture", true, "DONE. Close and launch application to renew the form.",
       "allbackpictures.txt", "*picture2*name*new.bmp#"},
      {designer::kEditingVictory, "shape", true, "DONE. Close and launch application to renew the form.",
       "victorypictures.txt", "*shape1*form*circle#"},
      {designer::kEditingVictory, "textwindow", true, "NO SUCH OBJECTS FOR FINAL SCREENS", "", ""},
      {designer::kEditingMain, "text", false, "allobjectstocopy.txt needed!", "", ""},
  };
  Write("allbackpictures.txt", {"*picture1*name*p.bmp#"});
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.kind);
    if (c.templateThere)
      Write("allobjectstocopy.txt", {"*picture1*name*new.bmp#", "*shape5*form*circle#", "*textwindow1*fontsize*12#",
                                     "*text1*string1*hello#"});
    else
      std::filesystem::remove(task + "allobjectstocopy.txt");
    form2->ButtonScreen->SetCaption(c.screen);
    const std::string textWindows = Exists("alltextwindows.txt") ? Read("alltextwindows.txt") : "<none>";
    const std::string texts = Exists("allbacktexts.txt") ? Read("allbacktexts.txt") : "<none>";
    // The dialog waits for the error window to be closed.
    std::vector<bool> dialogShownUnderTheError;
    vcl::SetModalResponder([&](const vcl::ModalRecord& r) {
      dialogShownUnderTheError.push_back(form3->Visible());
      if (r.form) r.form->Close();
    });
    vcl::ClearModalHistory();
    vcl::TMenuItem* entry = std::string(c.kind) == "picture"  ? form2->picture2
                            : std::string(c.kind) == "shape"  ? form2->shape2
                            : std::string(c.kind) == "text"   ? form2->text1
                                                              : form2->textwindow1;
    entry->Click();

    EXPECT_TRUE(form3->Visible());
    EXPECT_FALSE(form3->Label1->Visible());
    EXPECT_FALSE(form3->ButtonDelete->Visible());
    EXPECT_FALSE(form3->ButtonCopy->Visible());
    EXPECT_TRUE(form3->Label2->Visible());
    EXPECT_EQ(form3->Label2->Caption(), c.message);
    if (*c.file) {
      EXPECT_TRUE(Has(Read(c.file), c.written)) << Read(c.file);
    }
    if (c.templateThere) {
      EXPECT_TRUE(vcl::ModalHistory().empty());
    } else {
      ASSERT_EQ(vcl::ModalHistory().size(), 1u);
      EXPECT_EQ(vcl::ModalHistory()[0].text, "Can't find file  allobjectstocopy.txt");
      EXPECT_EQ(dialogShownUnderTheError, std::vector<bool>{false});
    }
    if (!*c.file) {
      EXPECT_EQ(Exists("alltextwindows.txt") ? Read("alltextwindows.txt") : "<none>", textWindows);
      EXPECT_EQ(Exists("allbacktexts.txt") ? Read("allbacktexts.txt") : "<none>", texts);
      EXPECT_FALSE(Exists("nosuchfile"));
    }
    // Closing the message box brings the object dialog back.
    form3->Close();
    ExpectObjectMode();
  }
}

}  // namespace
