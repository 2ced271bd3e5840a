/*
 * Owns the one database and the four stores built on it, and hands each store out by reference.
 */
#pragma once
#include <string>

#include "account_state_store.h"
#include "account_store.h"
#include "database.h"
#include "received_data_store.h"
#include "service_settings_store.h"

namespace zentlow_service {

// Everything the service keeps, in one SQLite file of its data folder.
class Store {
 public:
  explicit Store(const std::string& database_file);

  AccountStore& accounts() { return accounts_; }
  AccountStateStore& account_state() { return account_state_; }
  ServiceSettingsStore& service_settings() { return service_settings_; }
  ReceivedDataStore& received() { return received_; }

 private:
  // Declared first: members are built in this order, and each store below is given a reference to
  // it.
  Database database_;
  AccountStore accounts_;
  AccountStateStore account_state_;
  ServiceSettingsStore service_settings_;
  ReceivedDataStore received_;
};

}  // namespace zentlow_service
