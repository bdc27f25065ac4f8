// Running event handlers the way the class library does.
#pragma once
#include <functional>

#include "platform/classes.h"

namespace vcl {

// Runs one event handler: a run-time error raised inside is shown by the
// default handler and the rest of the event is abandoned; the program goes on.
void Dispatch(TObject* sender, const std::function<void()>& handler);

}  // namespace vcl
