/*
 * Opens the database file, hands it to each sub-store, then creates any missing tables.
 */
#include "store.h"

#include "schema.h"

namespace zentlow_service {

Store::Store(const std::string& database_file)
    : database_(database_file),
      accounts_(database_),
      account_state_(database_),
      service_settings_(database_),
      received_(database_) {
  create_schema(database_);
}

}  // namespace zentlow_service
