#pragma once

namespace zentlow_service {

class Database;

// Creates the tables that do not exist yet.
void create_schema(Database& database);

}  // namespace zentlow_service
