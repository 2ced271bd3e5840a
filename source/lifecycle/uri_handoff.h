#pragma once
// One client per session: the single-instance decision and the hand-over of a zentlow:// URI
// from a second launch to the running instance.

#include <ostream>
#include <string>

namespace zt {

// The name of this session's instance: the configuration folder as the file system resolves
// it, so that every launch that shares the folder (and so its lock) finds the same URI slot.
std::string instance_scope();

// Takes the single-instance lock unless this process already holds it. False when another
// instance runs.
bool acquire_single_instance();

enum class uri_arguments_outcome {
  start,              // no running instance was given a URI: this process goes on to start
  handed_off,         // the running instance has the URI: this process ends
  hand_off_failed,    // a running instance was meant to get a URI and did not: this process ends with an error
};

// Walks the arguments for zentlow:// URIs. The first URI goes to a running instance; when this
// is the only instance, URIs are handled here. Each URI that is refused or not delivered is
// reported on `complaints` as a line starting "zentlow: ".
uri_arguments_outcome forward_uri_arguments(int argc, char** argv, std::ostream& complaints);

void create_uri_buffer();
void release_uri_buffer();

// Reads, clears and dispatches a URI that a second launch left for this instance. True when
// there was one: another launch may be waiting for its turn, so the message loop polls again
// after uri_drain_interval_ms instead of its usual second.
bool poll_uri_buffer();
constexpr int uri_drain_interval_ms = 50;

}  // namespace zt
