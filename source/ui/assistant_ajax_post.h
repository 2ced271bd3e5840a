#pragma once
// The Assistant page's posts to the service's web host ("ajax_post"), sent from a task of
// their own so the main thread does not wait for the service.

#include <nlohmann/json.hpp>

namespace zt {

class ui;

// Starts the task for `message` (members "url", "params": a JSON text, "callback_function").
// The answer goes back to the page's callback; the user global state is pulled afterwards.
// Only the latest task is kept; starting one waits for the one before to finish.
void start_ajax_post(ui& host, const nlohmann::json& message);

// Waits for the latest task, if one runs (before the program tears down what it uses).
void wait_for_ajax_post();

}  // namespace zt
