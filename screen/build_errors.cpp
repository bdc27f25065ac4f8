/*
 * Runs one build step and sorts its exceptions: two kinds reach the caller, while other library
 * exceptions are shown and become false.
 */
#include "screen/build_errors.h"

#include "platform/forms.h"
#include "platform/sysutils.h"

namespace screen {

bool BuildOrSkip(const std::function<void()>& build, const std::function<void()>& undo) {
  try {
    build();
    return true;
  } catch (const vcl::EInOutError&) {
    // Passed on before undo is considered, so the caller must clean up.
    throw;
  } catch (const vcl::EComponentError&) {
    throw;
  } catch (const vcl::Exception& e) {
    // Pictures (unknown, missing or damaged), videos and colours.
    if (undo) undo();
    vcl::Application->HandleException(nullptr, e);
    return false;
  }
}

}  // namespace screen
