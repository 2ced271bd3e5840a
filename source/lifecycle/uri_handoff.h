#pragma once
// One client per session: the single-instance decision and the hand-over of a zentlow:// URI
// from a second launch to the running instance.

#include <string>

namespace zt {

// The name of this session's instance: clients with different configuration folders are
// different instances.
std::string instance_scope();

// Takes the single-instance lock unless this process already holds it. False when another
// instance runs.
bool acquire_single_instance();

// Walks the arguments for zentlow:// URIs. Returns true when a URI was handed to a running
// instance and this process must end; URIs are handled locally when this is the only instance.
bool forward_uri_arguments(int argc, char** argv);

void create_uri_buffer();
void release_uri_buffer();

// Reads, clears and dispatches a URI that a second launch left for this instance.
void poll_uri_buffer();

}  // namespace zt
