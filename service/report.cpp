/*
 * Turns stored activity totals into a per-account report. build_report takes each account's
 * per-application and per-address totals from the store, folds the addresses into sites with
 * site_of, and sorts both lists longest first. format_report renders the result as text, and
 * format_duration writes each time.
 */
#include "report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "store.h"

namespace zentlow_service {

namespace {

void sort_longest_first(std::vector<NamedTotal>& totals) {
  std::sort(totals.begin(), totals.end(), [](const NamedTotal& a, const NamedTotal& b) {
    // Equal times fall back to name order, so ties come out alphabetically: with 60 seconds each
    // for "b" and "a", "a" is listed first.
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.name < b.name;
  });
}

std::vector<NamedTotal> time_per_site(const std::vector<NamedTotal>& per_address) {
  std::map<std::string, std::int64_t> sites;
  for (const auto& total : per_address) {
    const std::string site = site_of(total.name);
    if (!site.empty()) {
      sites[site] += total.seconds;
    }
  }
  std::vector<NamedTotal> totals;
  for (const auto& [name, seconds] : sites) {
    totals.push_back(NamedTotal{name, seconds});
  }
  return totals;
}

}  // namespace

std::vector<AccountReport> build_report(Store& store) {
  std::vector<AccountReport> reports;
  for (const auto& account : store.accounts().all()) {
    AccountReport report{account, store.received().time_per_application(account.id),
                         time_per_site(store.received().time_per_extended_info(account.id))};
    sort_longest_first(report.applications);
    sort_longest_first(report.sites);
    reports.push_back(std::move(report));
  }
  return reports;
}

std::string site_of(const std::string& extended_info) {
  std::size_t start = extended_info.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  std::size_t end = extended_info.find_first_of("/?#", start);
  std::string authority = extended_info.substr(start, end == std::string::npos ? end : end - start);
  const auto at = authority.rfind('@');
  if (at != std::string::npos) {
    authority.erase(0, at + 1);
  }
  if (!authority.empty() && authority[0] == '[') {
    authority = authority.substr(1, authority.find(']') - 1);  // an IPv6 literal
  } else if (const auto colon = authority.find(':'); colon != std::string::npos) {
    authority.erase(colon);
  }
  std::transform(authority.begin(), authority.end(), authority.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return authority;
}

// 3725 seconds give "1:02:05", and 90000 give "25:00:00".
std::string format_duration(std::int64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

std::string format_report(const std::vector<AccountReport>& reports) {
  std::string text;
  for (const auto& report : reports) {
    text += "account " + report.account.email + "\n";
    if (report.applications.empty()) {
      text += "  no recorded activity\n";
    }
    for (const auto& total : report.applications) {
      text += "  application " + format_duration(total.seconds) + " " + total.name + "\n";
    }
    for (const auto& total : report.sites) {
      text += "  site " + format_duration(total.seconds) + " " + total.name + "\n";
    }
  }
  return text;
}

}  // namespace zentlow_service
