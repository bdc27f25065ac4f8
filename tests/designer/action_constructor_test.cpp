// The button action constructor's line: choice sequences and the lines they
// append, every row of the first stage's, the branch stages' and the "OK"
// tables, the arguments asked for, and what is left over between openings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "designer/tarnwick_buttoncondtructor.h"
#include "platform/cp1251.h"

namespace {

using designer::ActionLineBuilder;
using designer::ConstructorStep;

// The builder's captions and prompts are in code page 1251, so each Cyrillic expectation passes
// through here; plain ASCII comes out unchanged.
std::string Cp(const char* utf8) { return vcl::Utf8ToCp1251(utf8); }

// A choice (its index in the stage's choices) or "OK" with an argument and a
// colour name.
struct Step {
  // A value of -1 marks an "OK" step, since real choices count from 0. The argument and colour
  // matter only in that case.
  int choice = -1;
  std::string arg, colour;
};
Step C(int choice) { return Step{choice, "", ""}; }
Step Ok(std::string arg, std::string colour = "") { return Step{-1, std::move(arg), std::move(colour)}; }

// The name becomes part of the test's name, so it must be unique within the suite and made of
// letters and digits only.
struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  std::string line;  // as "ДЕЙСТВИЕ ГОТОВО" appends it, for button3
};

// Plays the steps in order and returns the line as it stands after the last one. The step values
// returned by the builder are not looked at here; StepsAfterChoicesAndOk covers them.
std::string RunSteps(ActionLineBuilder& b, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    if (s.choice >= 0)
      b.Choose(s.choice);
    else
      b.Ok(s.arg, s.colour);
  }
  return b.Finished();
}

class ConstructorSequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(ConstructorSequences, AppendTheLine) {
  ActionLineBuilder b;
  // The builder is new for each case because it carries its last line and a pending question over
  // to the next opening.
  b.Open("button3");
  EXPECT_EQ(RunSteps(b, GetParam().steps), GetParam().line);
}

// What choice 0 and the argument "tw1" leave behind. The success action comes after the "^" and
// closes with "+", the failure action comes after that and closes with "~".
const std::string kCheck = "*button3*click*tw1#checktext^";
// An all-good line takes a single action, written with "#" and "^" like a first-stage one.
const std::string kAll = "*button3*clickALLGOOD*";
// Choosing "no actions" for the all-good case replaces the all-good start with this one, so the
// finished line holds no trace of the first.
const std::string kBad = "*button3*clickALLBAD*";

// CheckShowLoss shows the whole path. Choice 0 with "TextWindow2" gives "textwindow2#checktext^",
// choice 1 with "picture3" adds "picture3&visible+", and choice 0, now in the failure stage, adds
// "=LOST~". The same index thus means different things by stage: 0 is the text check at first,
// victory after a success and loss after a failure. A "no actions" choice adds only the closing
// "+" in the success stage and nothing in the failure stage.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConstructorSequences,
    ::testing::Values(
        // The worked sequences.
        SequenceCase{"CheckShowLoss", {C(0), Ok("TextWindow2"), C(1), Ok("picture3"), C(0)},
                     "*button3*click*textwindow2#checktext^picture3&visible+=LOST~"},
        SequenceCase{"CheckNothingNothing", {C(0), Ok("tw1"), C(9), C(9)}, kCheck + "+"},
        SequenceCase{"AllGoodPause", {C(1), C(8), Ok("5")}, kAll + "#pause 5^"},
        SequenceCase{"AllGoodNothingLoss", {C(1), C(9), C(0)}, kBad + "#LOST^"},
        // The first stage, one row each.
        SequenceCase{"FirstVictory", {C(2)}, "*button3*click*#VICTORY^"},
        SequenceCase{"FirstLoss", {C(3)}, "*button3*click*#LOST^"},
        SequenceCase{"FirstShow", {C(4), Ok("picture3")}, "*button3*click*picture3#visible^"},
        SequenceCase{"FirstHide", {C(5), Ok("button1")}, "*button3*click*button1#invisible^"},
        SequenceCase{"FirstSound", {C(6), Ok("a.wav")}, "*button3*click*#playsound a.wav^"},
        SequenceCase{"FirstVideo", {C(7), Ok("v.avi")}, "*button3*click*#playvideo v.avi^"},
        SequenceCase{"FirstFront", {C(8), Ok("picture1")}, "*button3*click*picture1#bringtofront^"},
        SequenceCase{"FirstTextColour", {C(9), Ok("text1", "clRed")}, "*button3*click*text1#textcolor clRed^"},
        SequenceCase{"FirstBackColour", {C(10), Ok("list1", "$00FF8000")},
                     "*button3*click*list1#backcolor $00FF8000^"},
        SequenceCase{"FirstProgram", {C(11), Ok("..\\game.exe")}, "*button3*click*#startprogram ..\\game.exe^"},
        // The success stage of a click line, then the failure stage.
        SequenceCase{"SuccessVictory", {C(0), Ok("tw1"), C(0), C(9)}, kCheck + "&VICTORY+"},
        SequenceCase{"SuccessShow", {C(0), Ok("tw1"), C(1), Ok("p2"), C(9)}, kCheck + "p2&visible+"},
        SequenceCase{"SuccessHide", {C(0), Ok("tw1"), C(2), Ok("p2"), C(9)}, kCheck + "p2&invisible+"},
        SequenceCase{"SuccessSound", {C(0), Ok("tw1"), C(3), Ok("s.wav"), C(9)}, kCheck + "&playsound s.wav+"},
        SequenceCase{"SuccessVideo", {C(0), Ok("tw1"), C(4), Ok("v.avi"), C(9)}, kCheck + "&playvideo v.avi+"},
        SequenceCase{"SuccessFront", {C(0), Ok("tw1"), C(5), Ok("p2"), C(9)}, kCheck + "p2&bringtofront+"},
        SequenceCase{"SuccessTextColour", {C(0), Ok("tw1"), C(6), Ok("text2", "clBlue"), C(9)},
                     kCheck + "text2&textcolor clBlue+"},
        SequenceCase{"SuccessBackColour", {C(0), Ok("tw1"), C(7), Ok("text2", "clAqua"), C(9)},
                     kCheck + "text2&backcolor clAqua+"},
        SequenceCase{"SuccessPause", {C(0), Ok("tw1"), C(8), Ok("5"), C(9)}, kCheck + "&pause 5+"},
        SequenceCase{"SuccessProgram", {C(0), Ok("tw1"), C(10), Ok("p.exe"), C(9)}, kCheck + "&startprogram p.exe+"},
        // The failure stage of a click line.
        SequenceCase{"FailureShow", {C(0), Ok("tw1"), C(9), C(1), Ok("p4")}, kCheck + "+p4=visible~"},
        SequenceCase{"FailureHide", {C(0), Ok("tw1"), C(9), C(2), Ok("p4")}, kCheck + "+p4=invisible~"},
        SequenceCase{"FailureSound", {C(0), Ok("tw1"), C(9), C(3), Ok("s.wav")}, kCheck + "+=playsound s.wav~"},
        SequenceCase{"FailureVideo", {C(0), Ok("tw1"), C(9), C(4), Ok("v.avi")}, kCheck + "+=playvideo v.avi~"},
        SequenceCase{"FailureFront", {C(0), Ok("tw1"), C(9), C(5), Ok("p4")}, kCheck + "+p4=bringtofront~"},
        SequenceCase{"FailureTextColour", {C(0), Ok("tw1"), C(9), C(6), Ok("t1", "clRed")},
                     kCheck + "+t1=textcolor clRed~"},
        SequenceCase{"FailureBackColour", {C(0), Ok("tw1"), C(9), C(7), Ok("t1", "clRed")},
                     kCheck + "+t1=backcolor clRed~"},
        SequenceCase{"FailurePause", {C(0), Ok("tw1"), C(9), C(8), Ok("3")}, kCheck + "+=pause 3~"},
        SequenceCase{"FailureProgram", {C(0), Ok("tw1"), C(9), C(10), Ok("p.exe")}, kCheck + "+=startprogram p.exe~"},
        // All-good lines: one action in the first-action form.
        SequenceCase{"AllGoodVictory", {C(1), C(0)}, kAll + "#VICTORY^"},
        SequenceCase{"AllGoodShow", {C(1), C(1), Ok("p1")}, kAll + "p1#visible^"},
        SequenceCase{"AllGoodHide", {C(1), C(2), Ok("p1")}, kAll + "p1#invisible^"},
        SequenceCase{"AllGoodSound", {C(1), C(3), Ok("s.wav")}, kAll + "#playsound s.wav^"},
        SequenceCase{"AllGoodVideo", {C(1), C(4), Ok("v.avi")}, kAll + "#playvideo v.avi^"},
        SequenceCase{"AllGoodFront", {C(1), C(5), Ok("p1")}, kAll + "p1#bringtofront^"},
        SequenceCase{"AllGoodTextColour", {C(1), C(6), Ok("t1", "clRed")}, kAll + "t1#textcolor clRed^"},
        SequenceCase{"AllGoodBackColour", {C(1), C(7), Ok("t1", "clRed")}, kAll + "t1#backcolor clRed^"},
        SequenceCase{"AllGoodProgram", {C(1), C(10), Ok("p.exe")}, kAll + "#startprogram p.exe^"},
        // All-bad lines, after "никаких действий" for the all-good action.
        SequenceCase{"AllBadPause", {C(1), C(9), C(8), Ok("2")}, kBad + "#pause 2^"},
        SequenceCase{"AllBadShow", {C(1), C(9), C(1), Ok("p1")}, kBad + "p1#visible^"},
        SequenceCase{"AllBadNothing", {C(1), C(9), C(9)}, kBad},
        // Arguments: trimmed, blanks inside kept; "&&" and longer runs one "&";
        // only the Latin letters of a text window's name lowered.
        SequenceCase{"Trimmed", {C(4), Ok("  picture 3  ")}, "*button3*click*picture 3#visible^"},
        SequenceCase{"Ampersands", {C(4), Ok("pic&&ture&&&&1")}, "*button3*click*pic&ture&1#visible^"},
        SequenceCase{"LoweredLatinOnly", {C(0), Ok(" TextWindow" + Cp("Ж") + " "), C(9), C(9)},
                     "*button3*click*textwindow" + Cp("Ж") + "#checktext^+"}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// What each choice asks for, by stage and choice.
TEST(Constructor, ChoicesAskForTheirArguments) {
  // The question expected after a choice. The prompt is converted before comparison, while the
  // start text and the hint are compared as they stand and so must be ASCII.
  struct Ask {
    int choice;
    const char* prompt;  // UTF-8
    const char* start;
    const char* hint;
    bool colour;
  };
  // Showing and hiding accept every kind listed here. Bringing to front leaves out video, and the
  // two colour choices accept only the kinds that carry text.
  const char* objects = "picture, shape, button, text, list, textwindow, video";
  const char* texts = "text, list, textwindow";
  // Choices 1, 2 and 3 are left out because they ask for nothing: 1 leads straight to a branch
  // stage, 2 and 3 finish the line at once.
  const std::vector<Ask> first = {
      {0, "Укажите номер текстового окошка для проверки", "textwindow", "", false},
      {4, "Укажите элемент (пример: picture3)", "", objects, false},
      {5, "Укажите элемент (пример: button1)", "", objects, false},
      {6, "Укажите звуковой файл в папке DATA_Pelmora:", ".wav", "", false},
      {7, "Укажите видеофайл в папке DATA_Pelmora:", ".avi", "", false},
      {8, "Укажите элемент (пример: picture1)", "", "picture, shape, button, text, list, textwindow", false},
      {9, "Укажите текстовый элемент и цвет шрифта:", "", texts, true},
      {10, "Укажите текстовый элемент и цвет для фона:", "", texts, true},
      {11, "Укажите имя программы с полным адресом или ..\\", ".exe", "", false},
  };
  for (const Ask& a : first) {
    ActionLineBuilder b;
    b.Open("button1");
    EXPECT_EQ(b.Choose(a.choice), ConstructorStep::Ask) << a.choice;
    EXPECT_EQ(b.Asked.prompt, Cp(a.prompt)) << a.choice;
    EXPECT_EQ(b.Prompt, Cp(a.prompt)) << a.choice;
    EXPECT_EQ(b.Asked.startText, a.start) << a.choice;
    EXPECT_EQ(b.Asked.hint, a.hint) << a.choice;
    EXPECT_EQ(b.Asked.colourBox, a.colour) << a.choice;
    // Until "OK" the line holds just its start; the object and the action are added together once
    // the argument is known.
    EXPECT_EQ(b.Result, "*button1*click*") << a.choice;
  }
  // The branch stages ask as the same captions do in the first stage.
  for (bool success : {true, false}) {
    for (int choice = 1; choice <= 10; ++choice) {
      // Choice 9 means no action and asks nothing, and choice 0, victory or loss, is outside the
      // loop for the same reason.
      if (choice == 9) continue;
      ActionLineBuilder b;
      b.Open("button1");
      // The text check with its argument leads to the success stage, and one "no actions" choice
      // moves on from there to the failure stage.
      b.Choose(0);
      b.Ok("tw", "");
      if (!success) b.Choose(9);
      // Stops the test if the wrong stage was reached, since the comparisons below would then be
      // made against another list of choices.
      ASSERT_EQ(b.ChoiceStage, success ? designer::kStageSuccess : designer::kStageFailure);
      EXPECT_EQ(b.Choose(choice), ConstructorStep::Ask);
      const std::string caption = designer::BranchChoiceCaptions(success)[static_cast<std::size_t>(choice)];
      // The pause is offered only in the branch stages, so it has no first-stage question to be
      // compared with and its texts are checked directly.
      if (choice == 8) {
        EXPECT_EQ(caption, Cp("пауза"));
        EXPECT_EQ(b.Asked.prompt, Cp("Продолжительность паузы в десятых долях секунды (просто цифрами):"));
        EXPECT_EQ(b.Asked.hint, "just the number");
        continue;
      }
      const auto& firsts = designer::FirstChoiceCaptions();
      // The caption links the two numberings: making an element visible is choice 1 in a branch
      // and is found at index 4 of the first stage.
      const int same = static_cast<int>(std::find(firsts.begin(), firsts.end(), caption) - firsts.begin());
      ActionLineBuilder f;
      f.Open("button1");
      f.Choose(same);
      EXPECT_EQ(b.Asked.prompt, f.Asked.prompt) << choice;
      EXPECT_EQ(b.Asked.startText, f.Asked.startText) << choice;
      EXPECT_EQ(b.Asked.hint, f.Asked.hint) << choice;
      EXPECT_EQ(b.Asked.colourBox, f.Asked.colourBox) << choice;
    }
  }
}

TEST(Constructor, CaptionsOfTheStages) {
  EXPECT_EQ(designer::FirstChoiceCaptions(),
            (std::vector<std::string>{Cp("проверка текста в окошке"),
                                      Cp("проверка всех элементов, приписанных к данной кнопке"), Cp("Победа!"),
                                      Cp("поражение"), Cp("сделать элемент видимым"), Cp("сделать элемент невидимым"),
                                      Cp("проиграть аудиофайл"), Cp("проиграть видеофайл"),
                                      Cp("разместить элемент поверх остальных"), Cp("изменить цвет шрифта"),
                                      Cp("изменить цвет фона"), Cp("запустить другое приложение")}));
  const auto& success = designer::BranchChoiceCaptions(true);
  const auto& failure = designer::BranchChoiceCaptions(false);
  // Must hold before the entries are indexed and the ranges from the second entry on are taken.
  ASSERT_EQ(success.size(), 11u);
  EXPECT_EQ(success[0], Cp("Победа!"));
  EXPECT_EQ(failure[0], Cp("поражение"));
  EXPECT_EQ(success[9], Cp("никаких действий"));
  // Apart from entry 0 both lists are equal, so a choice number from 1 to 10 means the same in
  // either branch.
  EXPECT_EQ(std::vector<std::string>(success.begin() + 1, success.end()),
            std::vector<std::string>(failure.begin() + 1, failure.end()));

  // Each stage's caption grows by the choice and the argument.
  ActionLineBuilder b;
  b.Open("button2");
  EXPECT_EQ(b.CaptionFirst, Cp("При нажатии на button2 осуществляется..."));
  b.Choose(0);
  // The blanks around the argument are there to show that the caption gets the trimmed text,
  // "(tw1)".
  b.Ok(" tw1 ", "");
  EXPECT_EQ(b.CaptionFirst, Cp("При нажатии на button2 осуществляется...:  проверка текста в окошке (tw1)"));
  // Victory needs no argument, so this choice completes the success stage and the next one already
  // counts for the failure stage.
  b.Choose(0);
  EXPECT_EQ(b.CaptionSuccess, Cp("В случае успешной проверки выполняется действие::  Победа!"));
  b.Choose(9);
  EXPECT_EQ(b.CaptionFailure, Cp("Если результат проверки отрицательный, выполняется действие::  никаких действий"));
}

// Follows the value that tells the caller what to show next. A choice that needs an argument
// returns Ask and the matching "OK" returns the following stage; a choice without one returns that
// stage itself.
TEST(Constructor, StepsAfterChoicesAndOk) {
  ActionLineBuilder b;
  b.Open("button1");
  EXPECT_EQ(b.Choose(0), ConstructorStep::Ask);
  EXPECT_EQ(b.Ok("tw", ""), ConstructorStep::SuccessBranch);
  EXPECT_EQ(b.Choose(1), ConstructorStep::Ask);
  EXPECT_EQ(b.Ok("p", ""), ConstructorStep::FailureBranch);
  EXPECT_EQ(b.Choose(3), ConstructorStep::Ask);
  EXPECT_EQ(b.Ok("s.wav", ""), ConstructorStep::Complete);
  b.Open("button1");
  // Opening again after a completed line brings the builder back to the first stage, so one
  // builder can serve line after line.
  EXPECT_EQ(b.ChoiceStage, designer::kStageFirst);
  // Choice 1 takes no argument, so the success stage follows without an "OK" between.
  EXPECT_EQ(b.Choose(1), ConstructorStep::SuccessBranch);
  EXPECT_EQ(b.Choose(9), ConstructorStep::FailureBranch);
  EXPECT_EQ(b.Choose(9), ConstructorStep::Complete);
  std::string taken;
  b.Open("button1");
  b.Choose(4);
  // The optional last parameter hands back the argument as it was used: outer blanks are gone, the
  // one inside stays.
  EXPECT_EQ(b.Ok("  pic 1 ", "", &taken), ConstructorStep::Complete);
  EXPECT_EQ(taken, "pic 1");
}

TEST(Constructor, WhatIsLeftFromTheOpeningBefore) {
  // One builder serves the whole test on purpose, because the subject is what survives from one
  // opening to the next.
  ActionLineBuilder b;
  // The first opening of a run shows the design-time text.
  b.Open("button1");
  EXPECT_EQ(b.Finished(), "  result");
  // A later opening shows the line built before until the first choice.
  b.Choose(2);
  b.Open("button1");
  EXPECT_EQ(b.Finished(), "*button1*click*#VICTORY^");
  // Closed while an argument was asked: "OK" acts on the old prompt, for the
  // button of the new opening.
  b.Choose(4);
  b.Open("button5");
  // No choice is made after the second opening. The earlier choice 4 still decides that the action
  // is "visible", while the line carries button5, the name given last.
  EXPECT_EQ(b.Ok("picture9", ""), ConstructorStep::Complete);
  EXPECT_EQ(b.Finished(), "*button5*click*picture9#visible^");
}

}  // namespace
