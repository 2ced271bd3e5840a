#pragma once
// The updates of this process: one updater over this platform's seams and the service, whose
// alerts go to the UI. Its triggers are the update-check offer, the service's messages and the
// Assistant page.

namespace zt {

class self_updater;

// Created on first use (after the UI exists) and kept until the process exits.
self_updater& process_updater();

// The update on the selected channel (the Assistant page's "check_version").
void get_update();

// Selects the beta channel when `beta`, else the release channel, and runs the update: the
// service's message codes 3 and 4.
void update_client(bool beta);

}  // namespace zt
