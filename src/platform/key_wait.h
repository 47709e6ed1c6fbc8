#pragma once

#include "platform/console.h"

namespace trh2avd {

// Prints the key prompt and returns the exit status of the run. On a
// terminal: the code of one key press, read raw and without echo. Without a
// terminal nothing is read: 0 when the archive was written, 1 otherwise, so
// scripts can tell the two apart.
int WaitForKey(Console& console, bool archive_written);

}  // namespace trh2avd
