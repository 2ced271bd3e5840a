/*
 * Pumps this thread's messages until `done` holds or the time runs out, waking every 20 ms or as
 * soon as input arrives.
 */
#include "unit/windows/message_pump.h"

#include <windows.h>

namespace zt::testing {

bool pump(int milliseconds, const std::function<bool()>& done) {
  const ULONGLONG give_up = GetTickCount64() + milliseconds;
  while (GetTickCount64() < give_up) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  // Checked once more after the deadline, so a condition met during the last wait still counts.
  return done();
}

}  // namespace zt::testing
