#pragma once
// Where the focus manager gets block lists and tells the service about sessions. The network
// one calls the service; tests supply their own.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "ZIRudo/network_api_records.h"

namespace zt {

class block_list_service {
 public:
  virtual ~block_list_service() = default;

  // As ZIRudo::Network::API::get_blocked_list; throws ZIRudo::Network::Exception.
  virtual ZIRudo::Network::API::BlockListResult get_blocked_list(bool focus, std::uint32_t duration,
                                                                 const nlohmann::json& options, bool end_focus,
                                                                 bool list_only) = 0;
};

class network_block_list_service final : public block_list_service {
 public:
  ZIRudo::Network::API::BlockListResult get_blocked_list(bool focus, std::uint32_t duration,
                                                         const nlohmann::json& options, bool end_focus,
                                                         bool list_only) override;
};

}  // namespace zt
