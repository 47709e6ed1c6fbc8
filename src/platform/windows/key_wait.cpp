#include "platform/key_wait.h"

#include <conio.h>
#include <io.h>

#include <cstdio>

#include "common/cp932_text.h"
#include "platform/windows/windows_text.h"

namespace trh2avd {

void WaitForKey(Console& console, bool wait) {
  console.Write(kPressAnyKeyLine);
  if (!wait || !IsConsoleHandle(GetStdHandle(STD_INPUT_HANDLE))) return;
  // A key with a two-part code (arrows, function keys) ends with its second part.
  const int key = _getch();
  if (key == 0 || key == 0xE0) _getch();
}

}  // namespace trh2avd
