/*
 * Reports errors in one modal window, which for the task-folder messages also lets the user pick
 * another folder. ShowFileError puts the raw text into the message label and runs the window
 * modally. Its activation then lays everything out, recognises the text by the phrases it
 * contains, rewords it and shows the folder button where that applies. A choice ends in
 * TakeChosenFolder, which changes the design screen's TaskFolder and closes the window, so the
 * caller gets control back.
 */
#include "designer/tarnwick_error.h"

#include <algorithm>

#include "designer/tarnwick_windows.h"
#include "platform/cp1251.h"
#include "screen/Stroki_functions.h"

namespace designer {

const std::string kFolderCreated = vcl::Utf8ToCp1251("Создана рабочая папка");
const std::string kFolderNotCreated = vcl::Utf8ToCp1251("Не удалось создать рабочую папку ");

TForm7* Form7 = nullptr;

namespace {

const std::string kCantFind = "Can't find file";
const std::string kFolderCreatedNotice = vcl::Utf8ToCp1251("Создана пустая рабочая папка ");
const std::string kMissingObject = vcl::Utf8ToCp1251("Не существующий объект");

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

}  // namespace

TForm7::TForm7(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Form7");
  SetCaption("ERROR (Form7)");
  SetColor(5371878);  // $0051F7E6
  Font().SetName("MS Sans Serif");
  Font().SetHeight(-13);
  SetShowHint(true);

  Label1 = vcl::MakeControl<vcl::TLabel>(this, "Label1");
  Label1->Font().SetName("Arial");
  Label1->Font().SetHeight(-33);
  Label1->Font().SetStyle(vcl::fsBold);
  Label1->Font().SetColor(217);
  Label1->SetWordWrap(true);

  Button1 = vcl::MakeControl<vcl::TButton>(this, "Button1");
  Button1->SetCaption("CHOOSE   ANOTHER   FILE");
  Button1->SetVisible(false);
  Button1->OnClick = [this](vcl::TObject* s) { Button1Click(s); };

  DirectoryListBox1 = vcl::MakeControl<vcl::TDirectoryListBox>(this, "DirectoryListBox1", false);
  DirectoryListBox1->OnDblClick = [this](vcl::TObject* s) { DirectoryListBox1DblClick(s); };

  Button2 = vcl::MakeControl<vcl::TButton>(this, "Button2");
  Button2->SetCaption("CHOOSE");
  Button2->SetVisible(false);
  Button2->OnClick = [this](vcl::TObject* s) { Button2Click(s); };

  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  Form7 = this;
}

TForm7::~TForm7() {
  BeforeDestruction();
  // The pointer is cleared only by the window it names; a window made later keeps it.
  if (Form7 == this) Form7 = nullptr;
}

void TForm7::FormActivate(vcl::TObject*) {
  if (const screen::HostForm* designScreen = DesignScreen()) {
    // The division comes first, so remainders are dropped: a design screen 1003 wide gives 250 * 3
    // = 750, with the left edge at 125. Without a design screen the window keeps its present
    // bounds.
    SetWidth((designScreen->Width() / 4) * 3);
    SetLeft(designScreen->Width() / 8);
    SetHeight(designScreen->Height() / 2);
    SetTop(designScreen->Height() / 10);
  }
  Label1->SetLeft(Width() / 18);
  Label1->SetWidth((Width() / 18) * 16);
  Label1->Font().SetSize(vcl::Screen->Height() / 45);
  Label1->SetTop(Height() / 10);

  // The buttons and the list below the message.
  const int left = Width() / 18;
  const int buttonTop = (Height() / 10) * 5;
  Button1->SetBounds(left, buttonTop, 260, 30);
  DirectoryListBox1->SetBounds(left, buttonTop + 38, Width() / 2, std::max(40, ClientHeight() - buttonTop - 48));
  Button2->SetBounds(left + Width() / 2 + 10, buttonTop + 38, 120, 30);

  // Every activation starts with the choice hidden; only the two task-folder messages below bring
  // the button back.
  Button1->SetVisible(false);
  Button2->SetVisible(false);
  DirectoryListBox1->SetVisible(false);
  DirectoryListBox1->SetDirectory(WorkDir);

  const std::string message = Label1->Caption();
  if (Contains(message, kFolderCreated)) {
    Label1->SetCaption(kFolderCreatedNotice + DesignTaskFolder());
    Button1->SetVisible(true);
  } else if (Contains(message, kFolderNotCreated)) {
    // The folder could not be made: say so, with the path and the reason,
    // rather than announce it as created; another folder may still be chosen.
    Label1->SetCaption(screen::TextAfter(message, kCantFind + "  "));
    Button1->SetVisible(true);
  }
  // Tests the caption as it stands now, perhaps already reworded above. A missing object is not a
  // missing file, so the "Can't find file" lead is cut off.
  if (Contains(Label1->Caption(), kMissingObject)) Label1->SetCaption(screen::TextAfter(Label1->Caption(), kCantFind));
}

void TForm7::Button1Click(vcl::TObject*) {
  DirectoryListBox1->SetWidth(Width() / 2);
  DirectoryListBox1->SetVisible(true);
  Button2->SetVisible(true);
}

void TForm7::Button2Click(vcl::TObject*) { TakeChosenFolder(); }

void TForm7::DirectoryListBox1DblClick(vcl::TObject*) { TakeChosenFolder(); }

// Shared by the button and the double-click. With nothing selected, or no design screen, the task
// folder stays as it was and the window still closes. WorkDir is joined without a separator, so it
// must already end in one.
void TForm7::TakeChosenFolder() {
  // Only the task folder changes: the current directory stays WorkDir, where
  // the temporary file and the result file belong.
  const std::string entry = DirectoryListBox1->SelectedFolder();
  screen::HostForm* designScreen = DesignScreen();
  if (!entry.empty() && designScreen) designScreen->TaskFolder = WorkDir + entry + "/";
  DirectoryListBox1->SetVisible(false);
  Button2->SetVisible(false);
  Close();
}

void TForm7::FormClose(vcl::TObject*, vcl::TCloseAction&) {}

void ShowFileError(const std::string& text) {
  if (!Form7) new TForm7(vcl::Application);  // the program makes it at the start; tests may not
  // The caption must be set before the window is shown, because the activation reads it to pick
  // the wording and the buttons.
  Form7->Label1->SetCaption(kCantFind + "  " + text);
  Form7->ShowModal();
}

}  // namespace designer
