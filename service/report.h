#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "account_store.h"
#include "received_data_store.h"

namespace zentlow_service {

class Store;

// Recorded time of one account, per application and per web site, longest first.
struct AccountReport {
  Account account;
  std::vector<NamedTotal> applications;
  std::vector<NamedTotal> sites;
};

std::vector<AccountReport> build_report(Store& store);

// The host of a recorded web address ("https://www.example.com:8443/x" gives
// "www.example.com"); empty when there is none.
std::string site_of(const std::string& extended_info);

// "H:MM:SS", the hours not limited to a day.
std::string format_duration(std::int64_t seconds);

// The text of the report command: per account a heading line, then a line per
// application and per site.
std::string format_report(const std::vector<AccountReport>& reports);

}  // namespace zentlow_service
