// The answer check: the typed text against the right answers stored for a
// text window, forgiving case, punctuation, dashes between words and blanks.
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/stdctrls.h"
#include "player_fixture.h"

namespace {

using playertest::PlayerTest;

std::string Cp(const std::string& utf8) { return vcl::Utf8ToCp1251(utf8); }

class Answers : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    form1 = new player::TForm1(nullptr);
    form1->TaskFolder = Task() + "/";
    edit = new vcl::TEdit(form1);
    edit->SetParent(form1);
  }
  bool Check(const std::string& typed, const std::string& word) {
    edit->SetText(typed);
    return form1->EditCheck(*edit, word);
  }
  vcl::TEdit* edit = nullptr;
};

TEST_F(Answers, TypedAnswersAgainstStoredOnes) {
  Write("alltextwindows.txt",
        {"*textwindow1*leftinpixels*10#", "*textwindow1*rightanswer*Paris#",
         Cp(">>>*textwindow2*rightanswer*Москва#"),
         Cp("*textwindow3*rightanswer*Ёлка#"), "*textwindow4*rightanswer*Hello, world#",
         "*textwindow5*rightanswer*a - b#", "*textwindow6*rightanswer*Paris!#", "*textwindow7*rightanswer* Paris#",
         "*textwindow8*rightanswer*cat#", "*textwindow8*rightanswer*dog#", "*textwindow11*rightanswer*eleven#",
         "*textwindow9*rightanswer*a* b#", Cp("*textwindow10*rightanswer*Тише – мыши#")});
  struct Case {
    std::string typed;
    const char* word;
    bool right;
  } cases[] = {
      {"Paris", "textwindow1", true},
      {"paris", "textwindow1", true},
      {"PARIS", "textwindow1", true},
      {"   Paris  ", "textwindow1", true},
      {"Paris!", "textwindow1", true},
      {"Paris.", "textwindow1", true},
      {"(Paris)?", "textwindow1", true},
      {"Pari", "textwindow1", false},
      {"Paris France", "textwindow1", false},
      {"P aris", "textwindow1", false},
      {"", "textwindow1", false},
      {Cp("МОСКВА"), "textwindow2", true},
      {Cp("москва"), "textwindow2", true},
      {"Moskva", "textwindow2", false},
      {Cp("Елка"), "textwindow3", false},  // Ё and Е are different letters
      {Cp("ёЛКА"), "textwindow3", true},
      {"hello world", "textwindow4", true},
      {"hello,world", "textwindow4", true},
      {"hello   world", "textwindow4", true},
      {"helloworld", "textwindow4", false},
      {"a b", "textwindow5", true},
      {Cp("a – b"), "textwindow5", true},  // an en dash between blanks
      {"a-b", "textwindow5", false},
      {Cp("тише мыши"), "textwindow10", true},
      {Cp("тише-мыши"), "textwindow10", false},
      // A stored answer ending in a replaced character or starting with a
      // blank can never be matched.
      {"Paris!", "textwindow6", false},
      {"Paris", "textwindow6", false},
      {"Paris", "textwindow7", false},
      {" Paris", "textwindow7", false},
      {"cat", "textwindow8", true},
      {"dog", "textwindow8", true},
      {"cow", "textwindow8", false},
      // textwindow1 and textwindow11 never see each other's answers.
      {"eleven", "textwindow11", true},
      {"eleven", "textwindow1", false},
      {"Paris", "textwindow11", false},
      // "* " loses its blank in the typed answer only.
      {"a* b", "textwindow9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(c.typed, c.word), c.right) << c.word << " '" << c.typed << "'";
}

TEST_F(Answers, NoFileOrNoAnswerFails) {
  EXPECT_FALSE(Check("Paris", "textwindow1"));
  Write("alltextwindows.txt", {"*textwindow2*rightanswer*Paris#"});
  EXPECT_FALSE(Check("Paris", "textwindow1"));
  EXPECT_TRUE(Check("Paris", "textwindow2"));
}

}  // namespace
