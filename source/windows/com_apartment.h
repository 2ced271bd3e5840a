#pragma once
// COM for the calling thread: the thread joins a single-threaded apartment the first time it
// asks and leaves it when it ends, so a thread that reads accessibility trees needs no setup.

namespace zt {

struct com_apartment_entry {
  long result = 0;     // of the thread's CoInitializeEx
  bool first = false;  // this call joined the thread (each thread's first call)
};

// A thread already in a multi-threaded apartment stays there (result RPC_E_CHANGED_MODE);
// COM works on it all the same.
com_apartment_entry enter_com_apartment();

}  // namespace zt
