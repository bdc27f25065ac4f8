// Platform-private: benchmark probes, not features. The form code calls
// these hooks at fixed points; each does nothing unless its environment
// switch is set.
#pragma once
#include <functional>
#include <string>

class QWidget;

namespace vcl {

// A form's activation handler has returned. With PELMORA_BENCH_FIRST_PAINT
// set, the first paint of the main form after its first activation prints
// "first paint " and the steady clock's reading in milliseconds
// (CLOCK_MONOTONIC, the same clock for every process), then ends the
// program. Just before it, a "phases" line gives the time spent in lookups,
// labels, media and the activation handler (see bench_probe.h), the paint
// itself and the peak memory. The player benchmark subtracts its own reading
// taken when it started the process. A switch that holds a form's name
// instead of "1" watches that form rather than the main form. The form tells
// the probe what it needs, so that the probe knows nothing of forms:
// `client` the form's client widget, its name, whether it is the main form,
// and how to end the program.
void ProbeFormActivated(QWidget* client, const std::string& formName, bool mainForm,
                        const std::function<void()>& terminate);

}  // namespace vcl
