#include "lifecycle/program_entry.h"

#include <iostream>

#include "ZIRudo/network_activation_service.h"
#include "capture/activities_manager.h"
#include "capture/desktop.h"
#include "capture/scanner.h"
#include "config/config.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "core/self_test.h"
#include "engine/daemon.h"
#include "engine/pusher.h"
#include "focus/extension_server.h"
#include "focus/focus_application_blocker.h"
#include "focus/focus_manager.h"
#include "lifecycle/assistant_page_cache.h"
#include "lifecycle/crash_reporting.h"
#include "lifecycle/process_puller.h"
#include "lifecycle/termination_signals.h"
#include "lifecycle/uri_handoff.h"
#include "ui/assistant_ajax_post.h"
#include "ui/ui.h"

namespace zt {

std::shared_ptr<daemon> daemon_instance() {
  static const std::shared_ptr<daemon> instance = [] {
    config& settings = config::instance();
    FocusManager& focus = FocusManager::instance();
    extension_server& extensions = extension_server_instance();
    // The probe reads web addresses from its creation on, so capture is enabled first.
    std::shared_ptr<desktop> platform_desktop = current_desktop();
    platform_desktop->enable_web_capture(focus, extensions);
    scanner_seams seams;
    seams.blocker = std::make_shared<focus_application_blocker>(focus, settings);
    daemon_start_steps start_steps;
    start_steps.prepare_assistant_page = [&settings] { prepare_assistant_page(settings, ui_instance()); };
    start_steps.start_extension_server = [&extensions] { return extensions.start(); };
    auto activities = std::make_shared<activities_manager>();
    return std::make_shared<daemon>(
        settings, activities, std::make_unique<scanner>(settings, activities, platform_desktop, std::move(seams)),
        std::make_unique<pusher>(activities, settings),
        make_process_puller(),
        std::move(start_steps));
  }();
  return instance;
}

void stop_background_work(daemon& engine, extension_server& extensions, FocusManager& focus) {
  engine.stop_and_join();
  extensions.shut_down();
  engine.write_remaining_activity();
  focus.waitForBackgroundTasks();
}

namespace {

int run_as_only_instance(crash_reporting& crash_reports) {
  crash_reports.start_session();
  write_debug_log("***** Starting Zentlow *****", log_level::always);
  write_debug_log("Temp Path: " + temporary_directory(), log_level::always);
  write_debug_log("Config Path: " + configuration_directory(), log_level::always);
  create_uri_buffer();

  ui& user_interface = ui_instance();
  const auto signals = watch_termination_signals([&user_interface] { user_interface.quit(); });
  write_debug_log("  Gui Started", log_level::always);

  config& settings = config::instance();
  settings.set_activation_service(std::make_shared<network_activation_service>());
  std::shared_ptr<daemon> engine = daemon_instance();
  settings.application_start_time = now();
  engine->start();
  settings.daemon_start_time = now();

  const int exit_code = user_interface.run_message_loop();
  wait_for_ajax_post();

  write_debug_log("  Gui Stopped\n\n", log_level::always);
  stop_background_work(*engine, extension_server_instance(), FocusManager::instance());
  crash_reports.end_session();
  engine.reset();
  release_uri_buffer();
  return exit_code;
}

}  // namespace

int program_main(int argc, char** argv) {
  // Before any thread and before a launch's sign-in link is handled: a stop request that comes
  // meanwhile waits for the watcher instead of ending the process without its shutdown.
  hold_termination_signals();
  init_debug_log();
  std::unique_ptr<crash_reporting> crash_reports = platform::start_crash_reporting();
  tests::run_all_tests();
  write_debug_log(std::string("***** Attempting to start Zentlow v") + program_version + "*****", log_level::always);

  int exit_code = 0;
  switch (forward_uri_arguments(argc, argv, std::cerr)) {
    case uri_arguments_outcome::start:
      if (acquire_single_instance()) {
        exit_code = run_as_only_instance(*crash_reports);
      } else {
        write_debug_log("Zentlow is already running, exiting.", log_level::always);
      }
      break;
    case uri_arguments_outcome::handed_off:
      break;
    case uri_arguments_outcome::hand_off_failed:
      exit_code = 1;
      break;
  }
  crash_reports.reset();
  write_debug_log("***** Exiting Zentlow *****\n\n", log_level::always);
  return exit_code;
}

}  // namespace zt
