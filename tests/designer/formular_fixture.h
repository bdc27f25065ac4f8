// The designer's windows made as the program makes them, over a task folder
// of the test's own; the fill-in form is shown when a test opens it, which
// places it and builds its rows. Every message box and modal window is
// answered and recorded.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "designer/tarnwick_buttonacts.h"
#include "designer/tarnwick_buttoncondtructor.h"
#include "designer/tarnwick_copydelete_form.h"
#include "designer/tarnwick_enterringtext.h"
#include "designer/tarnwick_error.h"
#include "designer/tarnwick_formular.h"
#include "designer/tarnwick_main.h"
#include "platform/cp1251.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "support/crlf.h"
#include "support/scratch_folder.h"

namespace formulartest {

class Formular : public testing::Test {
 protected:
  void SetUp() override {
    vcl::SetModalResponder([](const vcl::ModalRecord& r) {
      if (r.form) r.form->Close();
    });
    vcl::ClearModalHistory();
    scratch.EnterAsCurrentDir();
    task = scratch.Path() + "/data_Pelmora/";
    std::filesystem::create_directories(task);
    designer::DesignState = designer::kInGame;  // the design screen builds only when a test asks
    form1 = new designer::TForm1(nullptr);
    form1->SetWindowState(vcl::TWindowState::wsNormal);
    form1->SetBounds(0, 0, 1600, 900);
    form1->TaskFolder = task;
    form2 = new designer::TForm2(nullptr);
    form3 = new designer::TForm3(nullptr);
    form4 = new designer::TForm4(nullptr);
    form5 = new designer::TForm5(nullptr);
    form6 = new designer::TForm6(nullptr);
    form7 = new designer::TForm7(nullptr);
  }
  void TearDown() override {
    for (vcl::TComponent* f : std::vector<vcl::TComponent*>{form7, form6, form5, form4, form3, form2, form1}) {
      vcl::TComponent* c = f;
      vcl::FreeAndNil(c);
    }
    designer::DesignState.clear();
    vcl::SetModalResponder({});
  }

  // Lines of a description file, given in UTF-8, stored as cp1251 with CR LF.
  void Write(const std::string& name, const std::vector<std::string>& lines) const {
    std::vector<std::string> cp1251;
    for (const std::string& line : lines) cp1251.push_back(vcl::Utf8ToCp1251(line));
    scratch.Write("data_Pelmora/" + name, testsupport::CrLfLines(cp1251));
  }
  std::string Read(const std::string& name) const { return scratch.Read("data_Pelmora/" + name); }
  bool Exists(const std::string& name) const { return scratch.Exists("data_Pelmora/" + name); }

  // Shows the fill-in form: placement, first activation, rows.
  void Open(int clientWidth = 1600, int outerHeight = 900) {
    form1->SetBounds(0, 0, clientWidth, outerHeight);
    form2->Show();
  }

  vcl::TEdit* Cell(const std::string& name) const {
    return dynamic_cast<vcl::TEdit*>(form2->FindComponent(name));
  }
  std::string Text(const std::string& name) const {
    vcl::TEdit* c = Cell(name);
    return c ? c->Text() : "<no cell " + name + ">";
  }
  vcl::TLabel* Caption(const std::string& obj) const {
    return dynamic_cast<vcl::TLabel*>(form2->FindComponent(obj + "_xxx"));
  }
  std::vector<std::string> CellNames(const std::string& obj) const {
    std::vector<std::string> names;
    for (vcl::TEdit* e : form2->RowEdits)
      if (e->Name().rfind(obj + "_", 0) == 0) names.push_back(e->Name().substr(obj.size() + 1));
    return names;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const vcl::ModalRecord& r : vcl::ModalHistory())
      if (r.kind == vcl::ModalRecord::Kind::MessageBox) out.push_back(r.text);
    return out;
  }
  // A double click on a control, as the mouse gives it.
  static void DoubleClick(vcl::TControl* c) { c->HandleDblClick(vcl::TMouseButton::mbLeft, 0, 1, 1); }

  ScratchFolder scratch;
  std::string task;
  designer::TForm1* form1 = nullptr;
  designer::TForm2* form2 = nullptr;
  designer::TForm3* form3 = nullptr;
  designer::TForm4* form4 = nullptr;
  designer::TForm5* form5 = nullptr;
  designer::TForm6* form6 = nullptr;
  designer::TForm7* form7 = nullptr;
};

}  // namespace formulartest
