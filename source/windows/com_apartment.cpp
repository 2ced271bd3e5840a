/*
 * Joins the calling thread to a single-threaded apartment once per thread and reports whether this
 * call joined.
 */
#include "windows/com_apartment.h"

#include "windows/com_initialization.h"

namespace zt {

com_apartment_entry enter_com_apartment() {
  thread_local bool joined = false;
  const bool first = !joined;
  joined = true;
  thread_local const com_initialization apartment;
  return {apartment.result(), first};
}

}  // namespace zt
