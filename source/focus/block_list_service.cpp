#include "focus/block_list_service.h"

#include "ZIRudo/network_api_focus.h"

namespace zt {

ZIRudo::Network::API::BlockListResult network_block_list_service::get_blocked_list(bool focus, std::uint32_t duration,
                                                                                  const nlohmann::json& options,
                                                                                  bool end_focus, bool list_only) {
  return ZIRudo::Network::API::get_blocked_list(focus, duration, options, end_focus, list_only);
}

}  // namespace zt
