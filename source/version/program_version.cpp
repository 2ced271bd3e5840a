#include "version/program_version.h"

namespace zt {

// ZENTLOW_VERSION comes from the build (the CMake cache variable of the same name).
const char program_version[] = ZENTLOW_VERSION;

}  // namespace zt
