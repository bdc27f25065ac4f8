// Test entry point: the platform's application object must exist before any
// window is made.
#include <gtest/gtest.h>

#include "platform/forms.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  vcl::Application->Initialize(argc, argv);
  return RUN_ALL_TESTS();
}
