#pragma once
#include <string>

namespace zt::testing {

// Gives this process a data folder of its own (call it before any singleton exists), removes
// it at exit, and returns it.
std::string isolate_data_folder();

// The folder isolate_data_folder() made.
const std::string& data_folder();

// A fresh empty folder below the data folder.
std::string make_scratch_folder(const std::string& name);

// Reads a whole file; empty when it does not exist.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& contents);

}  // namespace zt::testing
