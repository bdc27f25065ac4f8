// Deleting, copying and adding numbered objects of the edited screen by
// rewriting their lines in its description files. Every rewrite goes through
// "timtim.tim" in the current directory and then takes the old file's place
// in one step: when anything fails, the old file stays as it was and the
// error is raised.
#pragma once
#include <string>
#include <string_view>

#include "designer/tarnwick_serving.h"

namespace designer {

// What the designer knows of each kind of numbered object: its main-screen
// description file and its highest number.
struct ObjectKindInfo {
  const char* kind;
  const char* mainFile;
  int highest;
};

// The kind of an object name, by its prefix ("textwindow" before "text");
// nullptr for a name of no kind.
const ObjectKindInfo* KindOfObject(const std::string& objectName);
// The kind named by a kind word, compared exactly; nullptr for another word.
const ObjectKindInfo* KindByWord(const std::string& kindWord);

// The line of 81 minus signs written around a copied or added block.
const std::string& SeparatorLine();

// Whether the line belongs to the object: it holds one of the object's nine
// keys ("*" O "*", "*" O "transparent*", ... "*" O "noborder*"), Latin
// letters compared lowered.
bool IsObjectLine(std::string_view line, const std::string& objectName);

// The smallest number from 1 to `highest` that no line of the file takes
// ("*" kind n "*", ignoring case); 0 when every number is taken.
int FreeObjectNumber(const std::string& fileName, const std::string& kind, int highest);

// Removes the object's lines from the edited screen's file of its kind. A
// line shared with another object keeps that object's items: only this
// object's items are cut out of it. A missing file is left alone.
void DeleteObjectLines(const std::string& taskFolder, const std::string& screenCaption,
                       const std::string& objectName);

// Appends to the file a copy of the object's lines under the new name, with a
// separator line before the old lines and one after the copy. A missing file
// is left alone.
void CopyObjectLines(const std::string& fileName, const std::string& objectName, const std::string& newObjectName);

// The dialog's messages.
inline constexpr const char* kTooManyToCopy = "Too many objects of this type";
inline constexpr const char* kCopied = "Close the application and launch again to renew the form.";
inline constexpr const char* kNothingCopied = "NOTHING COPIED: the description file is missing.";
inline constexpr const char* kAdded = "DONE. Close and launch application to renew the form.";
inline constexpr const char* kTooManyToAdd = "TOO MANY OBJECTS OF THIS TYPE";
inline constexpr const char* kNoFinalScreenObjects = "NO SUCH OBJECTS FOR FINAL SCREENS";
inline constexpr const char* kTemplateNeeded = "allobjectstocopy.txt needed!";
inline constexpr const char* kTemplateFile = "allobjectstocopy.txt";

// "COPY" in the object dialog: copies the object under the smallest free
// number of its kind on the edited screen (stray lines of that number go
// first). Returns the dialog's message.
std::string CopyObjectToFreeNumber(const std::string& taskFolder, const std::string& screenCaption,
                                   const std::string& objectName);

// The add menu: appends a new object of the kind, under its smallest free
// number, made of the template lines of that kind from "allobjectstocopy.txt";
// a missing template is reported through `showFileError`. Returns the
// dialog's message.
std::string AddObjectFromTemplate(const std::string& taskFolder, const std::string& screenCaption,
                                  const std::string& kindWord, const ReportFn& showFileError);

}  // namespace designer
