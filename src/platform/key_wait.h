#pragma once

#include "platform/console.h"

namespace trh2avd {

// Prints the key prompt and, when `wait` and standard input is a terminal,
// waits for one key press, read raw and without echo; the terminal's
// settings are restored afterwards, also when a signal ends the wait.
void WaitForKey(Console& console, bool wait);

}  // namespace trh2avd
