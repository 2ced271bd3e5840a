#pragma once
// COM for the system probes: the first live probe initialises COM on its thread and sets the
// process's COM security (which the management service's queries need); the last one to go
// undoes the initialisation. One holder lives in each probe.

namespace zt {

class windows_com_setup {
 public:
  windows_com_setup();
  ~windows_com_setup();
  windows_com_setup(const windows_com_setup&) = delete;
  windows_com_setup& operator=(const windows_com_setup&) = delete;

 private:
  // Whether this holder is one of the live count (a failed first set-up is not).
  bool counted_ = false;
};

}  // namespace zt
