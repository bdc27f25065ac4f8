// A shown form placed anew takes the whole place asked for.
#include <gtest/gtest.h>

#include "platform/forms.h"

TEST(FormBounds, AShownFormMovedAndResizedInOneStepTakesTheNewSize) {
  vcl::TForm form(nullptr);
  form.SetBounds(60, 200, 500, 400);
  form.Show();
  form.SetBounds(40, 100, 300, 250);
  EXPECT_EQ(form.Left(), 40);
  EXPECT_EQ(form.Top(), 100);
  EXPECT_EQ(form.Width(), 300);
  EXPECT_EQ(form.Height(), 250);
}
