// One object of a screen build at a time: a picture that cannot be decoded, a
// video that cannot be rendered or a colour that cannot be converted is shown
// as the default handler shows every error, that object is left out, and the
// build goes on with the next one, so that one broken file does not leave a
// task unplayable. Errors of the description files themselves (input/output
// errors) still end the build.
#pragma once
#include <functional>

namespace screen {

// Runs `build`. On an error of the object it shows the error, runs `undo`
// (which frees what was made of the object) and returns false.
bool BuildOrSkip(const std::function<void()>& build, const std::function<void()>& undo = {});

}  // namespace screen
