// Answers every message box and modal window for the length of a scope and
// keeps their texts.
#pragma once
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace testsupport {

class ShownMessages {
 public:
  ShownMessages() {
    vcl::SetModalResponder([this](const vcl::ModalRecord& r) { texts.push_back(r.text); });
  }
  ~ShownMessages() { vcl::SetModalResponder(nullptr); }
  ShownMessages(const ShownMessages&) = delete;
  ShownMessages& operator=(const ShownMessages&) = delete;
  std::vector<std::string> texts;
};

}  // namespace testsupport
