#include <gtest/gtest.h>

#include "designer/tarnwick_editedscreen.h"

namespace {

using designer::MapFileToScreen;

TEST(MapFileToScreen, MapsTheFileNameByTheEditedScreen) {
  struct Case {
    std::string path, screen, mapped;
  };
  const std::string folder = "/home/t/data_Pelmora/";
  // Buttons go to the pictures file, as victory and lost keep both kinds together, while text
  // windows get a name that stands for no file. A name outside the mapped ones, such as
  // allobjectstocopy.txt, passes unchanged, and a bare name without a folder is mapped too.
  const Case cases[] = {
      {folder + "allbackpictures.txt", designer::kEditingVictory, folder + "victorypictures.txt"},
      {folder + "allbacktexts.txt", designer::kEditingVictory, folder + "victorytexts.txt"},
      {folder + "allbuttons.txt", designer::kEditingVictory, folder + "victorypictures.txt"},
      {folder + "alltextwindows.txt", designer::kEditingVictory, folder + "nosuchfile"},
      {folder + "allbacktexts.txt", designer::kEditingLost, folder + "losttexts.txt"},
      {"allbuttons.txt", designer::kEditingLost, "lostpictures.txt"},
      {folder + "alltextwindows.txt", designer::kEditingLost, folder + "nosuchfile"},
      {folder + "allobjectstocopy.txt", designer::kEditingLost, folder + "allobjectstocopy.txt"},
      // the task folder's own name is never mapped, whatever it holds
      {"/w/allbackup/allbackpictures.txt", designer::kEditingLost, "/w/allbackup/lostpictures.txt"},
      {"C:\\w\\allback\\allbacktexts.txt", designer::kEditingVictory, "C:\\w\\allback\\victorytexts.txt"},
      // the main screen, and any caption but the two exact ones, keep every path
      {folder + "allbackpictures.txt", designer::kEditingMain, folder + "allbackpictures.txt"},
      {folder + "allbuttons.txt", "editing lost screen", folder + "allbuttons.txt"},
      {"alltextwindows.txt", designer::kEditingMain, "alltextwindows.txt"},
  };
  for (const Case& c : cases) {
    // Names the failing row, since all rows share one EXPECT line.
    SCOPED_TRACE(c.path + " / " + c.screen);
    EXPECT_EQ(MapFileToScreen(c.path, c.screen), c.mapped);
  }
}

}  // namespace
