/*
 * Binds each pull_service operation one-to-one to the network API call of the same name, passing
 * data_key through unchanged. network_pull_service hands out a single function-local instance, so
 * every caller shares it.
 */
#include "engine/pull_service.h"

#include "ZIRudo/network_api.h"

namespace zt {
namespace {

namespace api = ZIRudo::Network::API;

class network_pull final : public pull_service {
 public:
  api::MessagesResult get_messages() override { return api::get_messages(); }
  ZIRudo::DynamicStructure get_config() override { return api::get_config(); }
  api::AlertsResult get_alerts() override { return api::get_alerts(); }
  ZIRudo::DynamicStructure get_browser_support_list() override { return api::get_browser_support_list(); }
  api::UserGlobalState get_user_global_state(const std::string& data_key) override {
    return api::get_user_global_state(data_key);
  }
  std::vector<api::WebNotification> get_unread_web_notifications(const std::string& data_key) override {
    return api::get_unread_web_notifications(data_key);
  }
};

}  // namespace

pull_service& network_pull_service() {
  // C++ initializes this static once, on the first call, even when first calls race across
  // threads.
  static network_pull service;
  return service;
}

}  // namespace zt
