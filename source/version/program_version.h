#pragma once
// The running program's version text, "major.minor.revision.build". It is compiled in one
// translation unit of its own, so that a program of another version links the same core.

namespace zt {

extern const char program_version[];

}  // namespace zt
