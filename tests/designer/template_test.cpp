/*
 * Compares the background template on disk with a literal that spells its Cyrillic as cp1251
 * escapes, so neither the encoding of this source nor a conversion helper can hide a changed byte,
 * and checks that a path that cannot be opened raises an error.
 */
#include <gtest/gtest.h>

#include "designer/tarnwick_template.h"
#include "platform/sysutils.h"
#include "support/scratch_folder.h"

namespace {

// The template as bytes on the disk: cp1251, CR LF after every line.
const std::string kTemplateBytes =
    "---\xFD\xEB\xE5\xEC\xE5\xED\xF2\xFB \xEE\xF4\xEE\xEC\xEB\xE5\xED\xE8\xFF \xE7\xE0\xE4\xED\xE5\xE3\xEE "
    "\xEF\xEB\xE0\xED\xE0:\r\n"
    "*screencolor*#\r\n"
    "*fon*name*#\r\n"
    "*bigfon*name*#\r\n"
    "*framevert*name*#\r\n"
    "*framevert*widthinpixels*#\r\n"
    "*frametransparent*no#\r\n"
    "*framehoriz*name*#\r\n"
    "*framehoriz*heightinpixels*#\r\n"
    "*bottomrightcorner*name*#\r\n"
    "*bottomleftcorner*name*#\r\n"
    "*uprightcorner*name*#\r\n"
    "*upleftcorner*name*#\r\n"
    "*corner*heightinpixels*#\r\n"
    "*cornertransparent*no#\r\n"
    "---------------------------------------------------\r\n"
    "---\xE2\xF1\xF2\xF3\xEF\xE8\xF2\xE5\xEB\xFC\xED\xEE\xE5 \xE0\xF3\xE4\xE8\xEE\r\n"
    "*sound*#\r\n"
    "\r\n"
    "*video*#\r\n"
    "*videoscreen*widthinpixels*#\r\n"
    "*videoscreen*heightinpixels*#\r\n"
    "*videoscreen*leftinpixels*#\r\n"
    "*videoscreen*topinpixels*#\r\n"
    "*videoscreenvisible*yes#\r\n"
    "*videoscreenreplay*yes#\r\n"
    "---------------------------------------------------\r\n"
    "\r\n";

// The 28 lines include two empty ones, the 19th and the last. The count is checked apart from the
// bytes because BackgroundTemplateLines can be called on its own.
TEST(BackgroundTemplate, WritesTheTwentyEightLinesByteForByte) {
  ScratchFolder folder;
  designer::WriteBackgroundTemplate(folder / "victorypictures.txt");
  EXPECT_EQ(folder.Read("victorypictures.txt"), kTemplateBytes);
  EXPECT_EQ(designer::BackgroundTemplateLines().size(), 28u);
}

// The parent folder does not exist: the writer must raise the error and must not create the
// folder.
TEST(BackgroundTemplate, AFolderThatCannotBeWrittenRaisesTheInputOutputError) {
  ScratchFolder folder;
  EXPECT_THROW(designer::WriteBackgroundTemplate(folder / "missing/allbackpictures.txt"), vcl::EInOutError);
  EXPECT_FALSE(folder.Exists("missing"));
}

}  // namespace
