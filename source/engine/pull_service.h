#pragma once
// The service operations the puller uses. The network layer implements them; tests supply
// their own. Failures are raised as ZIRudo::Network exceptions.

#include <string>
#include <vector>

#include "ZIRudo/network_api_records.h"
#include "ZIRudo/zt_dynamic_structure.h"

namespace zt {

class pull_service {
 public:
  virtual ~pull_service() = default;
  virtual ZIRudo::Network::API::MessagesResult get_messages() = 0;
  virtual ZIRudo::DynamicStructure get_config() = 0;
  virtual ZIRudo::Network::API::AlertsResult get_alerts() = 0;
  virtual ZIRudo::DynamicStructure get_browser_support_list() = 0;
  virtual ZIRudo::Network::API::UserGlobalState get_user_global_state(const std::string& data_key) = 0;
  virtual std::vector<ZIRudo::Network::API::WebNotification> get_unread_web_notifications(
      const std::string& data_key) = 0;
};

// The service over the network, as the settings of config::instance() address it.
pull_service& network_pull_service();

}  // namespace zt
